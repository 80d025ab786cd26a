#pragma once
// The checker's view of the screen and keyboard: cells addressed by row and column from 1, as
// the checker's layouts count them, a cursor, the blink bit and key words. One implementation
// sits on the screen layer; the toolkit above it knows nothing else of terminals.

#include <cstdint>
#include <optional>
#include <string>

namespace checker {

// One cell. A code page 437 text's cells, and every frame and label, hold a byte of the code
// page. A cell of a UTF-8 text holds its character (a code point with the marks that join it)
// as UTF-8, unless the code page has it as one byte, which it then holds as that byte. A wide
// character takes its own cell and the next one, its right half.
struct Cell {
    enum Form : std::uint8_t {
        Byte,      // character is the cell's character
        Text,      // text holds a character one cell wide
        Wide,      // text holds a character two cells wide; the next cell is its right half
        RightHalf, // the second cell of the wide character on its left
    };
    // The longest character a cell keeps, in bytes; of a longer one (a long emoji sequence)
    // it keeps the code points that fit.
    static constexpr int maxText = 12;

    std::uint8_t character = ' '; // Byte: the character; otherwise what stands in for it where
                                  // only code page 437 can be shown: '?', or ' ' for a right half
    std::uint8_t attribute = 0x07;
    Form form = Byte;
    std::uint8_t size = 0;   // bytes in text
    char text[maxText] = {}; // zero past size, so that equal cells compare equal

    bool operator==(const Cell&) const = default;
};

enum class CursorShape {
    Normal,
    Block,
    Hidden,
};

constexpr std::uint16_t pasteKeyWord = 0;
// A typed character that code page 437 lacks: no PC key gives this word (its character byte is
// the code page's no-break space, with no scan code); LastCharacter tells which it was.
constexpr std::uint16_t otherCharacterKeyWord = 0x00FF;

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
    // The character the last key word from NextKeyWord typed, as Unicode; 0 for a key that
    // types none (F1, Ctrl+A, Enter).
    virtual char32_t LastCharacter() const = 0;
    virtual std::string PastedLine() const = 0;
    // The same line as UTF-8, with the characters code page 437 lacks, for a UTF-8 text.
    virtual std::string PastedUtf8Line() const = 0;
    virtual void Bell() = 0;
    // Shows what was written so far.
    virtual void Present() = 0;
    virtual void Sleep(int milliseconds) = 0;
    virtual bool Monochrome() const = 0;
};

} // namespace checker
