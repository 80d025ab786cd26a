#pragma once
// The editor's status line: its eight definitions and the hint of every help context.

#include <memory>

#include "platform/ui/status_line.h"

namespace shell {

class AppStatusLine : public ui::StatusLine {
public:
    explicit AppStatusLine(const ui::Rect& bounds);
    std::string hint(std::uint16_t context) const override;
    // The framework shows the status line mouse presses before the application sees them;
    // here too only the left button alone counts.
    void handleEvent(ui::Event& event) override;
};

std::unique_ptr<ui::StatusLine> makeAppStatusLine(const ui::Rect& bounds);

} // namespace shell
