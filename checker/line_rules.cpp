#include "checker/line_rules.h"

#include <vector>

#include "checker/text_cells.h"
#include "platform/unicode/unicode.h"

namespace checker {

namespace {

// Where the cut of text from byte from on falls: the first part ends at firstEnd and the rest
// starts at restStart. whole when everything from from on fits the width. The rule of
// CutAtWidth needs no character beyond the one after those that fit, and the blanks after
// the cut, so a cut costs what it takes and a long line is cut in one pass.
struct CutPlace {
    bool whole = false;
    std::size_t firstEnd = 0;
    std::size_t restStart = 0;
    bool hard = false;
};

bool IsBlankCell(const std::string& text, std::size_t at, const TextCell& t) {
    return t.size == 1 && text[at] == ' ';
}

CutPlace CutFrom(const std::string& text, std::size_t from, spelling::TextKind kind) {
    CutPlace cut;
    // Positions count characters from 1, so that "position 78" is the 78th character: ends[p]
    // is the byte after the p-th, blank[p] whether it is a blank.
    std::vector<std::size_t> ends{from};
    std::vector<char> blank{0};
    std::size_t at = from;
    int used = 0;
    TextCell t{};
    while (at < text.size()) {
        t = CellAt(text, at, kind, 0);
        if (used + t.width > int{segmentWidth})
            break;
        used += t.width;
        blank.push_back(IsBlankCell(text, at, t));
        at += t.size;
        ends.push_back(at);
    }
    if (at >= text.size()) {
        cut.whole = true;
        cut.firstEnd = cut.restStart = text.size();
        return cut;
    }
    // limit: the characters that fit the width, never half of a wide one; t is the next one.
    const std::size_t limit = blank.size() - 1;
    const bool nextIsBlank = IsBlankCell(text, at, t);
    std::size_t p = limit;
    if (limit > 0 && blank[limit]) {
        while (p > 0 && blank[p])
            --p;
    } else if (!nextIsBlank) {
        // Inside a word that runs past the width: back to the blank before it.
        std::size_t q = limit;
        while (q > 0 && !blank[q])
            --q;
        if (q > 0) {
            while (q > 0 && blank[q])
                --q;
            p = q;
        }
    }
    // A line that is all blanks up to one long word would otherwise lose its first part
    // (and its indent); cut it hard instead.
    if (p == 0)
        p = limit;
    std::size_t rest = ends[p];
    while (rest < text.size() && IsBlankCell(text, rest, CellAt(text, rest, kind, 0)))
        ++rest;
    cut.firstEnd = ends[p];
    cut.restStart = rest;
    cut.hard = rest == ends[p];
    return cut;
}

} // namespace

LineCut CutAtWidth(const std::string& text, spelling::TextKind kind) {
    const CutPlace cut = CutFrom(text, 0, kind);
    if (cut.whole)
        return {text, {}};
    return {text.substr(0, cut.firstEnd), text.substr(cut.restStart), cut.hard};
}

// A line wider than three segments is cut on until every segment fits the window, so that
// each of its words is shown and checked, however long the line.
LineSegments SplitLine(const std::string& line, spelling::TextKind kind) {
    LineSegments segments;
    std::size_t from = 0;
    bool hardBefore = false;
    for (;;) {
        const CutPlace cut = CutFrom(line, from, kind);
        segments.parts.push_back(line.substr(from, cut.firstEnd - from));
        segments.hardCut.push_back(hardBefore);
        if (cut.whole)
            break;
        hardBefore = cut.hard;
        from = cut.restStart;
    }
    segments.count = static_cast<int>(segments.parts.size());
    return segments;
}

std::string JoinSegments(const LineSegments& segments) {
    std::string line = segments.parts[0];
    for (int i = 1; i < segments.count; ++i)
        if (!segments.parts[i].empty())
            line += (segments.hardCut[i] ? "" : " ") + segments.parts[i];
    return line;
}

namespace {

bool IsNordicLetter(unsigned char c) {
    return c == 0x91 || c == 0x9B || c == 0x86 || c == 0x92 || c == 0x9D || c == 0x8F;
}

// The first characters of a segment as the quote rules see them: code page 437 bytes, or
// in a UTF-8 text each character's first code point.
struct Opening {
    char32_t c[4] = {};
    std::size_t count = 0;
};

Opening OpeningOf(const std::string& s, spelling::TextKind kind) {
    Opening o;
    for (std::size_t at = 0; at < s.size() && o.count < 4;) {
        char32_t first = static_cast<std::uint8_t>(s[at]);
        std::size_t size = 1;
        if (kind == spelling::TextKind::Utf8)
            size = unicode::characterSize(s, at, first);
        o.c[o.count++] = first;
        at += size;
    }
    return o;
}

bool QuoteRuleMatches(const std::string& s, bool quotedSeen, spelling::TextKind kind) {
    const Opening o = OpeningOf(s, kind);
    for (std::size_t i = 0; i < o.count; ++i)
        if (o.c[i] == '>')
            return true;
    if (o.count < 3)
        return false;
    // A letter of a UTF-8 text (Señor) is a letter, not the box or quote mark these rules are
    // after, whatever its code.
    const bool utf8 = kind == spelling::TextKind::Utf8;
    auto letter = [&](char32_t c) { return utf8 && c >= 0x80 && unicode::isLetter(c); };
    auto plain = [&](char32_t c) { return (c >= 48 && c <= 122) || letter(c); };
    const bool oddThird = o.c[2] < 32 || (o.c[2] > 122 && !letter(o.c[2]));
    if (plain(o.c[0]) && plain(o.c[1]) && oddThird)
        return true;
    return quotedSeen && o.c[0] == ' ' && o.c[1] == ' ' && oddThird;
}

} // namespace

bool SegmentIsChecked(const std::string& segment, bool skipQuotedLines, bool& quotedSeen,
                      spelling::TextKind kind) {
    if (!skipQuotedLines)
        return true;
    bool skipped = segment.rfind("!|", 0) == 0;
    if (!skipped && QuoteRuleMatches(segment, quotedSeen, kind))
        skipped = !(kind == spelling::TextKind::Cp437 && segment.size() >= 3 &&
                    IsNordicLetter(static_cast<unsigned char>(segment[2])));
    if (skipped)
        quotedSeen = true;
    return !skipped;
}

spelling::WordCharacters ScanWordCharacters(bool nationalText) {
    return {!nationalText, nationalText};
}

bool IsWordCharacter(unsigned char c, bool nationalText) {
    return spelling::IsWordByte(c, ScanWordCharacters(nationalText));
}

bool IsEditCharacter(unsigned char c, bool nationalText) {
    if (c >= 32 && c <= 126)
        return true;
    return nationalText && ((c >= 128 && c <= 168) || (c >= 224 && c <= 239));
}

bool IsUnicodeEditCharacter(char32_t cp) {
    return cp >= 0x20 && cp != 0x7F && (cp < 0x80 || cp >= 0xA0) && unicode::isPrintable(cp);
}

} // namespace checker
