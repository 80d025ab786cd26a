#pragma once
// InputLine: a one-line text field with a maximum length. The text scrolls sideways, with
// arrows at the edges where text is hidden; Shift with the arrows, Home and End, or the mouse
// selects; Ins switches insert and overwrite; Del, Backspace and Ctrl+Y delete. Its data is a
// length byte followed by maxLength character bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/line_edit.h"
#include "platform/ui/view.h"

namespace ui {

class InputLine : public View {
public:
    InputLine(const Rect& bounds, std::size_t maxLength);
    explicit InputLine(Stream& in);

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(std::uint16_t flag, bool enable) override;
    std::uint16_t streamType() const override;
    void store(Stream& out) const override;

    std::size_t dataSize() const override { return edit.maxLength() + 1; }
    void getData(void* record) override;
    void setData(const void* record) override;

    const std::string& text() const { return edit.text(); }
    // Replaces the text (cut at the maximum), selects it all and redraws.
    void setText(std::string_view text);
    void selectAll();
    std::size_t maxLength() const { return edit.maxLength(); }
    const LineEdit& editor() const { return edit; }

private:
    void updateCursor();
    // The text position under a local column.
    std::size_t positionAt(int column) const;

    LineEdit edit;
};

} // namespace ui
