/*
 * Turns text into screen cells and measures it in cells, bytes and characters. CellAt is the step
 * that the UTF-8 paths for measuring, cutting and counting share: each call gives one character
 * with its byte size and width, and the caller moves on by that size. Offsets must therefore stand
 * at the start of a character. Code page 437 text skips the walk, since there a byte, a cell and a
 * character are the same count.
 */
#include "checker/text_cells.h"

#include <algorithm>
#include <cstring>

#include "platform/screen/cells.h"
#include "platform/unicode/cp437.h"
#include "platform/unicode/unicode.h"

namespace checker {

namespace {

Cell ByteCell(std::uint8_t byte, std::uint8_t attr) {
    Cell c;
    c.character = byte;
    c.attribute = attr;
    return c;
}

} // namespace

// The forms are matched case by case, so the two enums need not share numeric values.
Cell FromScreenCell(const screen::Cell& from) {
    Cell c;
    c.character = from.ch;
    c.attribute = from.attr;
    switch (from.form) {
    case screen::Cell::Byte:
        c.form = Cell::Byte;
        break;
    case screen::Cell::Text:
        c.form = Cell::Text;
        break;
    case screen::Cell::Wide:
        c.form = Cell::Wide;
        break;
    case screen::Cell::RightHalf:
        c.form = Cell::RightHalf;
        break;
    }
    // The copies here and in ToScreenCell take the whole array by the size of one side, so both
    // arrays must have the same capacity.
    static_assert(Cell::maxText == screen::Cell::maxText, "cells keep the same characters");
    c.size = from.size;
    std::memcpy(c.text, from.text, sizeof c.text);
    return c;
}

screen::Cell ToScreenCell(const Cell& from) {
    screen::Cell c{from.character, from.attribute};
    switch (from.form) {
    case Cell::Byte:
        c.form = screen::Cell::Byte;
        break;
    case Cell::Text:
        c.form = screen::Cell::Text;
        break;
    case Cell::Wide:
        c.form = screen::Cell::Wide;
        break;
    case Cell::RightHalf:
        c.form = screen::Cell::RightHalf;
        break;
    }
    c.size = from.size;
    std::memcpy(c.text, from.text, sizeof c.text);
    return c;
}

TextCell CellAt(std::string_view text, std::size_t at, TextKind kind, std::uint8_t attr) {
    // In UTF-8 "ab" the a is followed by a byte below 0x80 and takes the short way. In e plus
    // U+0301 (65 CC 81) the next byte is CC, so nextChar decides how much belongs to the e.
    const auto b = static_cast<std::uint8_t>(text[at]);
    // ASCII takes one cell as it is, unless a mark follows it.
    if (kind == TextKind::Cp437 ||
        (b < 0x80 && (at + 1 >= text.size() || static_cast<std::uint8_t>(text[at + 1]) < 0x80)))
        return {ByteCell(b, attr), 1, 1};
    // The screen's own rule, so that the checker's columns are the screen's: marks stay with
    // their letter, a wide character takes two cells, stand-ins keep the columns in place.
    const screen::TextChar t = screen::nextChar(text.substr(at), attr);
    return {FromScreenCell(t.cell), static_cast<std::size_t>(t.bytes), t.cell.wide() ? 2 : 1};
}

// Carries over only the attribute; the character stays in the first cell, which is why CellsAsUtf8
// can skip this form.
Cell RightHalfOf(const Cell& wide) {
    Cell c;
    c.attribute = wide.attribute;
    c.form = Cell::RightHalf;
    return c;
}

int TextWidth(std::string_view text, TextKind kind) {
    if (kind == TextKind::Cp437)
        return static_cast<int>(text.size());
    int cells = 0;
    for (std::size_t at = 0; at < text.size();) {
        const TextCell t = CellAt(text, at, kind, 0);
        cells += t.width;
        at += t.size;
    }
    return cells;
}

std::size_t FitWidth(std::string_view text, TextKind kind, int cells) {
    if (kind == TextKind::Cp437)
        return std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(0, cells)));
    // With 3 cells and two wide characters of three bytes each, the first uses 2 cells, the second
    // would make 4, and the result is 3 bytes.
    std::size_t at = 0;
    int used = 0;
    while (at < text.size()) {
        const TextCell t = CellAt(text, at, kind, 0);
        if (used + t.width > cells)
            break;
        used += t.width;
        at += t.size;
    }
    return at;
}

std::string PadToWidth(std::string_view text, TextKind kind, int cells) {
    const std::size_t fit = FitWidth(text, kind, cells);
    std::string shown(text.substr(0, fit));
    // Fills the cell that a wide character left over at the cut: 3 cells wanted and 2 used gives
    // one blank. A negative cells yields an empty string.
    shown.append(static_cast<std::size_t>(std::max(0, cells - TextWidth(shown, kind))), ' ');
    return shown;
}

std::size_t CharactersPrefix(std::string_view text, TextKind kind, std::size_t count) {
    if (kind == TextKind::Cp437)
        return std::min(text.size(), count);
    std::size_t at = 0;
    for (std::size_t k = 0; k < count && at < text.size(); ++k)
        at += CellAt(text, at, kind, 0).size;
    return at;
}

std::size_t CountCharacters(std::string_view text, TextKind kind) {
    if (kind == TextKind::Cp437)
        return text.size();
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count)
        at += CellAt(text, at, kind, 0).size;
    return count;
}

std::size_t PreviousCharacter(std::string_view text, TextKind kind, std::size_t at) {
    if (at == 0)
        return 0;
    if (kind == TextKind::Cp437)
        return at - 1;
    // Characters are found from the front: marks belong to what comes before them.
    std::size_t start = 0;
    // Stops at the last character that begins before at. For a one-byte letter followed by a
    // three-byte character and at = 4, start goes 0, then 1, and 1 is returned. An at inside a
    // character gives that character's own start.
    for (std::size_t p = 0; p < at;) {
        start = p;
        p += CellAt(text, p, kind, 0).size;
    }
    return start;
}

std::string CharacterText(char32_t cp, TextKind kind) {
    std::string out;
    if (kind == TextKind::Utf8) {
        // ASCII skips the code page lookup. The test for a byte above 0 drops characters without a
        // code page byte, and also U+0000.
        unicode::append(out, cp);
    } else if (const int byte = cp < 0x80 ? static_cast<int>(cp) : unicode::unicodeToCp437(cp);
               byte > 0) {
        out += static_cast<char>(byte);
    }
    return out;
}

std::string CellsAsUtf8(const Cell* cells, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        const Cell& c = cells[i];
        switch (c.form) {
        case Cell::Byte:
            out += unicode::cp437Utf8(c.character);
            break;
        case Cell::Text:
        case Cell::Wide:
            // These forms already hold their bytes as text, marks included; only the first size
            // bytes count.
            out.append(c.text, c.size);
            break;
        case Cell::RightHalf:
            break;
        }
    }
    return out;
}

} // namespace checker
