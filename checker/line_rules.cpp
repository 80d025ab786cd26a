#include "checker/line_rules.h"

namespace checker {

LineCut CutAtWidth(const std::string& text) {
    const std::size_t n = text.size();
    if (n <= segmentWidth)
        return {text, {}};
    // Positions count from 1 here, so that "position 78" is the 78th character.
    auto at = [&](std::size_t p) { return text[p - 1]; };
    std::size_t p = segmentWidth;
    while (p < n && at(p) != ' ')
        ++p;
    while (p > 0 && at(p) == ' ')
        --p;
    if (p > segmentWidth) {
        std::size_t q = p;
        while (q > 0 && at(q) != ' ')
            --q;
        if (q > 0) {
            while (q > 0 && at(q) == ' ')
                --q;
            p = q;
        } else {
            p = segmentWidth;
        }
    }
    // A line that is all blanks up to one long word would otherwise lose its first part
    // (and its indent); cut it hard instead.
    if (p == 0)
        p = segmentWidth;
    std::size_t restStart = p;
    while (restStart < n && text[restStart] == ' ')
        ++restStart;
    return {text.substr(0, p), text.substr(restStart), restStart == p};
}

LineSegments SplitLine(const std::string& line) {
    LineSegments segments;
    if (line.size() <= segmentWidth) {
        segments.parts[0] = line;
        segments.count = 1;
        return segments;
    }
    LineCut cut = CutAtWidth(line);
    segments.parts[0] = cut.first;
    segments.hardCut[1] = cut.hard;
    if (cut.rest.size() > segmentWidth) {
        LineCut second = CutAtWidth(cut.rest);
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

bool QuoteRuleMatches(const std::string& s, bool quotedSeen) {
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n && i < 4; ++i)
        if (s[i] == '>')
            return true;
    if (n < 3)
        return false;
    const auto c0 = static_cast<unsigned char>(s[0]);
    const auto c1 = static_cast<unsigned char>(s[1]);
    const auto c2 = static_cast<unsigned char>(s[2]);
    const bool oddThird = c2 < 32 || c2 > 122;
    if (c0 >= 48 && c0 <= 122 && c1 >= 48 && c1 <= 122 && oddThird)
        return true;
    return quotedSeen && c0 == ' ' && c1 == ' ' && oddThird;
}

} // namespace

bool SegmentIsChecked(const std::string& segment, bool skipQuotedLines, bool& quotedSeen) {
    if (!skipQuotedLines)
        return true;
    bool skipped = segment.rfind("!|", 0) == 0;
    if (!skipped && QuoteRuleMatches(segment, quotedSeen))
        skipped = !(segment.size() >= 3 && IsNordicLetter(static_cast<unsigned char>(segment[2])));
    if (skipped)
        quotedSeen = true;
    return !skipped;
}

bool IsWordCharacter(unsigned char c, bool nationalText) {
    if (c == '\'' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    if (nationalText)
        return (c >= 128 && c <= 168) || (c >= 224 && c <= 239);
    return c >= '0' && c <= '9';
}

bool IsEditCharacter(unsigned char c, bool nationalText) {
    if (c >= 32 && c <= 126)
        return true;
    return nationalText && ((c >= 128 && c <= 168) || (c >= 224 && c <= 239));
}

} // namespace checker
