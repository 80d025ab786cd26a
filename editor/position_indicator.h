#pragma once
// The one-row view on an edit window's bottom frame that shows the cursor's line and column
// and the editor's modified, auto-indent and word-wrap states.

#include <cstdint>

#include "platform/ui/view.h"

namespace editor {

class PositionIndicator : public ui::View {
public:
    explicit PositionIndicator(const ui::Rect& bounds);
    // Stored as a plain view: the values are the editor's and are refreshed by it.
    explicit PositionIndicator(ui::Stream& in);
    static constexpr std::uint16_t streamTypeNumber = 73;
    std::uint16_t streamType() const override { return streamTypeNumber; }

    void draw() override;
    ui::Palette getPalette() const override;
    void setState(std::uint16_t flag, bool enable) override;
    // Stores the values and redraws, only when one of them changed.
    void setValue(ui::Point newLocation, bool newAutoIndent, bool newModified, bool newWordWrap);

    ui::Point location; // cursor column and line, 0-based
    bool modified = false;
    bool autoIndent = false;
    bool wordWrap = false;
};

} // namespace editor
