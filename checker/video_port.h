#pragma once
// The checker's view of the screen and keyboard: cells addressed by row and column from 1, as
// the checker's layouts count them, a cursor, the blink bit and key words. One implementation
// sits on the screen layer; the toolkit above it knows nothing else of terminals.

#include <cstdint>
#include <optional>
#include <string>

namespace checker {

struct Cell {
    std::uint8_t character = ' '; // code page 437
    std::uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
};

enum class CursorShape {
    Normal,
    Block,
    Hidden,
};

constexpr std::uint16_t pasteKeyWord = 0;

class VideoPort {
public:
    virtual ~VideoPort() = default;
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;
    // Cells outside the screen read as blanks in attribute 7; writes there are dropped.
    virtual Cell Read(int row, int column) const = 0;
    virtual void Write(int row, int column, Cell cell) = 0;
    virtual void MoveCursor(int row, int column) = 0;
    virtual int CursorRow() const = 0;
    virtual int CursorColumn() const = 0;
    virtual void SetCursorShape(CursorShape shape) = 0;
    virtual CursorShape GetCursorShape() const = 0;
    virtual void SetBlink(bool on) = 0;
    virtual bool BlinkOn() const = 0;
    // The next key as a PC key word (scan code high byte, character low byte), waiting at most
    // timeoutMs (negative: as long as it takes); nothing when none came.
    // A paste from the terminal comes as pasteKeyWord, which no key gives; PastedLine then
    // holds its first line.
    virtual std::optional<std::uint16_t> NextKeyWord(int timeoutMs) = 0;
    virtual std::string PastedLine() const = 0;
    virtual void Bell() = 0;
    // Shows what was written so far.
    virtual void Present() = 0;
    virtual void Sleep(int milliseconds) = 0;
    virtual bool Monochrome() const = 0;
};

} // namespace checker
