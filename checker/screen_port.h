#pragma once
// The checker's cells and keys on a device of the screen layer. The checker's layouts are
// fixed at 80 x 25; a larger terminal shows them in its middle, a smaller one their top-left
// part. The cells and the cursor live here, not in the device's screen, which follows the
// terminal's size: a terminal made smaller for a while must not cut the words the scan reads
// back from the screen, nor lose what is shown.

#include <array>

#include "checker/video_port.h"
#include "platform/screen/device.h"

namespace checker {

class ScreenPort : public VideoPort {
public:
    explicit ScreenPort(screen::Device& screenDevice)
        : device(screenDevice) {}

    static constexpr int rows = 25;
    static constexpr int columns = 80;

    int Rows() const override { return rows; }
    int Columns() const override { return columns; }
    Cell Read(int row, int column) const override;
    void Write(int row, int column, Cell cell) override;
    void MoveCursor(int row, int column) override;
    int CursorRow() const override;
    int CursorColumn() const override;
    void SetCursorShape(CursorShape shape) override;
    CursorShape GetCursorShape() const override;
    void SetBlink(bool on) override;
    bool BlinkOn() const override;
    std::optional<std::uint16_t> NextKeyWord(int timeoutMs) override;
    char32_t LastCharacter() const override { return lastCharacter; }
    std::string PastedLine() const override { return pasted; }
    std::string PastedUtf8Line() const override { return pastedUtf8; }
    void Bell() override { device.bell(); }
    void Present() override;
    void Sleep(int milliseconds) override { device.delay(milliseconds); }
    bool Monochrome() const override { return device.monochrome(); }

private:
    // Where cell (1, 1) sits on the device's screen now.
    int topOffset() const;
    int leftOffset() const;
    void placeCursor();

    screen::Device& device;
    int cursorRow = 1; // the checker's cursor, from 1
    int cursorColumn = 1;
    std::array<Cell, rows * columns> cells{};
    std::string pasted;     // the first line of the last paste (code page 437)
    std::string pastedUtf8; // the same as UTF-8
    char32_t lastCharacter = 0;
};

} // namespace checker
