#pragma once
// StaticText: text that only informs. Byte 13 ends a line, byte 3 at the start of a line
// centres it, long lines wrap at blanks; what does not fit the rectangle is not shown.

#include <string>

#include "platform/ui/view.h"

namespace ui {

class StaticText : public View {
public:
    StaticText(const Rect& bounds, std::string text);
    explicit StaticText(Stream& in);

    void draw() override;
    std::uint16_t streamType() const override;
    void store(Stream& out) const override;

    // The text as drawn; a derived text may compose it at drawing time.
    virtual std::string getText() const { return text; }
    void setText(std::string newText);

private:
    std::string text;
};

} // namespace ui
