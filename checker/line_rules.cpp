#include "checker/line_rules.h"

#include <vector>

#include "checker/text_cells.h"
#include "platform/unicode/unicode.h"

namespace checker {

namespace {

// The characters of a text, each with its first byte and its cells.
struct Characters {
    std::vector<std::size_t> starts; // byte of each character, and the text's size last
    std::vector<int> widths;

    Characters(const std::string& text, spelling::TextKind kind) {
        for (std::size_t at = 0; at < text.size();) {
            const TextCell t = CellAt(text, at, kind, 0);
            starts.push_back(at);
            widths.push_back(t.width);
            at += t.size;
        }
        starts.push_back(text.size());
    }
    std::size_t count() const { return widths.size(); }
};

} // namespace

LineCut CutAtWidth(const std::string& text, spelling::TextKind kind) {
    const Characters chars(text, kind);
    const std::size_t n = chars.count();
    // limit: the characters that fit the width, never half of a wide one.
    std::size_t limit = 0;
    for (int used = 0; limit < n && used + chars.widths[limit] <= int{segmentWidth}; ++limit)
        used += chars.widths[limit];
    if (limit == n)
        return {text, {}};
    // Positions count characters from 1 here, so that "position 78" is the 78th character.
    auto blankAt = [&](std::size_t p) {
        return chars.starts[p] - chars.starts[p - 1] == 1 && text[chars.starts[p - 1]] == ' ';
    };
    std::size_t p = limit;
    while (p < n && !blankAt(p))
        ++p;
    while (p > 0 && blankAt(p))
        --p;
    if (p > limit) {
        std::size_t q = p;
        while (q > 0 && !blankAt(q))
            --q;
        if (q > 0) {
            while (q > 0 && blankAt(q))
                --q;
            p = q;
        } else {
            p = limit;
        }
    }
    // A line that is all blanks up to one long word would otherwise lose its first part
    // (and its indent); cut it hard instead.
    if (p == 0)
        p = limit;
    std::size_t restStart = p;
    while (restStart < n && blankAt(restStart + 1))
        ++restStart;
    return {text.substr(0, chars.starts[p]), text.substr(chars.starts[restStart]), restStart == p};
}

LineSegments SplitLine(const std::string& line, spelling::TextKind kind) {
    LineSegments segments;
    if (TextWidth(line, kind) <= int{segmentWidth}) {
        segments.parts[0] = line;
        segments.count = 1;
        return segments;
    }
    LineCut cut = CutAtWidth(line, kind);
    segments.parts[0] = cut.first;
    segments.hardCut[1] = cut.hard;
    if (TextWidth(cut.rest, kind) > int{segmentWidth}) {
        LineCut second = CutAtWidth(cut.rest, kind);
        segments.parts[1] = second.first;
        segments.parts[2] = second.rest;
        segments.hardCut[2] = second.hard;
        segments.count = 3;
    } else {
        segments.parts[1] = cut.rest;
        segments.count = 2;
    }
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
