#include "checker/text_cells.h"

#include <algorithm>
#include <cstring>

#include "platform/unicode/cp437.h"
#include "platform/unicode/unicode.h"

namespace checker {

namespace {

constexpr char32_t dottedCircle = 0x25CC;

Cell ByteCell(std::uint8_t byte, std::uint8_t attr) {
    Cell c;
    c.character = byte;
    c.attribute = attr;
    return c;
}

// Keeps the leading code points of a character that fit a cell.
void PutText(Cell& c, std::string_view character) {
    std::size_t keep = 0;
    while (keep < character.size()) {
        char32_t cp = 0;
        const int len = unicode::decode(character.substr(keep), cp);
        const std::size_t step = len > 0 ? static_cast<std::size_t>(len) : 1;
        if (keep + step > static_cast<std::size_t>(Cell::maxText))
            break;
        keep += step;
    }
    std::memcpy(c.text, character.data(), keep);
    c.size = static_cast<std::uint8_t>(keep);
}

} // namespace

TextCell CellAt(std::string_view text, std::size_t at, TextKind kind, std::uint8_t attr) {
    if (kind == TextKind::Cp437)
        return {ByteCell(static_cast<std::uint8_t>(text[at]), attr), 1, 1};
    char32_t first = 0;
    const std::size_t size = std::max<std::size_t>(1, unicode::characterSize(text, at, first));
    const std::string_view character = text.substr(at, size);
    if (first < 0x80 && size == 1)
        return {ByteCell(static_cast<std::uint8_t>(first), attr), 1, 1};
    // A character the code page has, alone or with marks that compose with it, shows as its
    // byte, as the same letter of a code page 437 text does.
    if (const char32_t one = unicode::composed(character); one >= 0x80)
        if (const int byte = unicode::exactCp437(one); byte >= 0)
            return {ByteCell(static_cast<std::uint8_t>(byte), attr), size, 1};
    Cell c;
    c.attribute = attr;
    c.form = Cell::Text;
    const int standIn = unicode::exactCp437(first);
    c.character = standIn >= 0x20 ? static_cast<std::uint8_t>(standIn) : '?';
    int width = 1;
    if (first == unicode::replacementChar || !unicode::isPrintable(first)) {
        // Stand-ins keep the columns where they are.
        PutText(c, "\xEF\xBF\xBD");
        c.character = '?';
    } else if (unicode::joins('a', first) && unicode::cellWidth(first) == 1) {
        // A mark with nothing before it to join is drawn on a dotted circle.
        std::string shown;
        unicode::append(shown, dottedCircle);
        shown.append(character);
        PutText(c, shown);
    } else {
        PutText(c, character);
        width = unicode::cellWidth(first);
    }
    if (width == 2)
        c.form = Cell::Wide;
    return {c, size, width};
}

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
    for (std::size_t p = 0; p < at;) {
        start = p;
        p += CellAt(text, p, kind, 0).size;
    }
    return start;
}

std::string CharacterText(char32_t cp, TextKind kind) {
    std::string out;
    if (kind == TextKind::Utf8) {
        unicode::append(out, cp);
    } else if (const int byte = cp < 0x80 ? static_cast<int>(cp) : unicode::unicodeToCp437(cp);
               byte > 0) {
        out += static_cast<char>(byte);
    }
    return out;
}

std::string FromCodePage(std::string_view bytes, TextKind kind) {
    if (kind == TextKind::Cp437)
        return std::string(bytes);
    std::string out;
    for (char b : bytes)
        out += unicode::cp437Utf8(static_cast<std::uint8_t>(b));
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
            out.append(c.text, c.size);
            break;
        case Cell::RightHalf:
            break;
        }
    }
    return out;
}

} // namespace checker
