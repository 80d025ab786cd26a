// The words of a text of either kind, as both programs take them: the pipe modes' reading of a
// line in pieces, the words found in it, their code page 437 form for the engine and back, and
// the screen check's cuts and cell widths. The input is any bytes: invalid and overlong
// sequences, surrogates, marks with nothing to join, sequences cut at a piece's end.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "checker/line_rules.h"
#include "checker/pipe_streams.h"
#include "checker/text_cells.h"
#include "fuzz/fuzz_common.h"
#include "platform/dos/descriptor.h"
#include "platform/unicode/unicode.h"
#include "spelling/text_speller.h"

namespace {

using spelling::TextKind;

bool Valid(std::string_view s) {
    return unicode::isValid(s);
}

// Reads the bytes as standard input in pieces of at most limit bytes, as the pipe modes do, and
// checks that the pieces of each line make the line again, and that a line of valid UTF-8 is
// never cut inside a sequence.
void CheckPieces(std::string_view data, std::size_t limit) {
    const std::string path = fuzz::tempFile("pieces.txt");
    fuzz::writeFile(path, reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    const dos::Descriptor saved(::dup(STDIN_FILENO));
    {
        const dos::Descriptor in(::open(path.c_str(), O_RDONLY));
        if (!saved || !in)
            fuzz::fail("standard input cannot be redirected");
        ::dup2(in.get(), STDIN_FILENO);
    }
    // Input holds two 64 KiB buffers: a fresh one for each run, not on the stack.
    auto input = std::make_unique<checker::Input>();
    std::string piece, line;
    std::vector<std::string> pieces;
    bool ended = true;
    std::size_t lineStart = 0;
    while (input->NextPiece(piece, ended, limit)) {
        if (piece.size() > limit)
            fuzz::fail("a piece is longer than its limit");
        if (!ended && piece.empty())
            fuzz::fail("a piece of a line that goes on is empty");
        line += piece;
        pieces.push_back(piece);
        if (!ended)
            continue;
        // The line as the input holds it, without its LF and a CR before it.
        const std::size_t end = data.find('\n', lineStart);
        std::string_view whole = data.substr(
            lineStart, end == std::string_view::npos ? std::string_view::npos : end - lineStart);
        lineStart = end == std::string_view::npos ? data.size() : end + 1;
        if (!whole.empty() && whole.back() == '\r')
            whole.remove_suffix(1);
        if (line != whole)
            fuzz::fail("the pieces of a line are not the line");
        if (Valid(line))
            for (const std::string& p : pieces)
                if (!Valid(p))
                    fuzz::fail("a line of valid UTF-8 was cut inside a sequence");
        line.clear();
        pieces.clear();
    }
    ::dup2(saved.get(), STDIN_FILENO);
}

void CheckWords(std::string_view text, TextKind kind, spelling::WordCharacters chars) {
    spelling::TextWord w;
    std::size_t from = 0;
    std::string form, back, again;
    while (spelling::NextWord(text, kind, chars, from, w)) {
        if (w.start < from || w.size == 0 || w.start + w.size > text.size())
            fuzz::fail("a word lies outside the text or before the place asked from");
        const std::string_view word = text.substr(w.start, w.size);
        if (kind == TextKind::Utf8) {
            if (!Valid(word))
                fuzz::fail("a word of a UTF-8 text is not whole characters");
            // The word ends where its last character ends: what follows starts a character.
            char32_t first = 0;
            std::size_t at = 0;
            while (at < word.size())
                at += unicode::characterSize(word, at, first);
            if (at != word.size())
                fuzz::fail("a word ends inside a character");
            if (w.start + w.size < text.size()) {
                std::size_t from2 = 0;
                while (from2 < w.start + w.size)
                    from2 += unicode::characterSize(text, from2, first);
                if (from2 != w.start + w.size)
                    fuzz::fail("a word ends inside a character of the text");
            }
        }
        if (spelling::EngineWord(word, kind, form)) {
            for (char c : form)
                if (static_cast<std::uint8_t>(c) < 0x20)
                    fuzz::fail("the engine's form of a word holds a byte below 20h");
            // Back to the text's kind and to the engine again gives the same form.
            spelling::TextWordOf(form, kind, false, back);
            if (kind == TextKind::Utf8 && !Valid(back))
                fuzz::fail("a word the engine gave back is not UTF-8");
            if (!spelling::EngineWord(back, kind, again) || again != form)
                fuzz::fail("a word does not come back from the engine as it went");
        }
        from = w.start + w.size;
    }
    if (spelling::CharacterCount(text, kind) > text.size())
        fuzz::fail("more characters than bytes");
}

void CheckScreenRules(const std::string& line, TextKind kind) {
    using checker::TextWidth;
    const checker::LineSegments s = checker::SplitLine(line, kind);
    if (s.count < 1 || s.count != static_cast<int>(s.parts.size()) ||
        s.parts.size() != s.hardCut.size())
        fuzz::fail("a line has no segment, or its count is wrong");
    for (int i = 0; i < s.count; ++i) {
        if (kind == TextKind::Utf8 && !Valid(s.parts[i]))
            fuzz::fail("a segment of a UTF-8 line cuts a character");
        if (TextWidth(s.parts[i], kind) > int{checker::segmentWidth})
            fuzz::fail("a segment is wider than the window");
        if (i > 0 && i + 1 < s.count && s.parts[i].empty())
            fuzz::fail("an empty segment before the last");
        bool seen = (line.size() & 1) != 0;
        (void)checker::SegmentIsChecked(s.parts[i], true, seen, kind);
    }
    // Joined again, the line has lost blanks at the cuts and nothing else.
    const std::string joined = checker::JoinSegments(s);
    std::string a, b;
    for (char c : line)
        if (c != ' ')
            a += c;
    for (char c : joined)
        if (c != ' ')
            b += c;
    if (a != b)
        fuzz::fail("the segments joined are not the line");
    for (int cells : {0, 1, 2, 31, 78}) {
        const std::size_t fit = checker::FitWidth(line, kind, cells);
        if (fit > line.size() || TextWidth(line.substr(0, fit), kind) > cells)
            fuzz::fail("a fitted start is wider than asked");
        if (TextWidth(checker::PadToWidth(line, kind, cells), kind) != cells)
            fuzz::fail("a padded text is not as wide as asked");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t options = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Small limits put the cut of a long line at every place inside a sequence.
    const std::size_t limit = 4 + (options >> 2) % 29;
    CheckPieces(text, limit);
    const spelling::WordCharacters chars{(options & 1) != 0, (options & 2) != 0};
    const TextKind kind = spelling::KindOfText(text);
    CheckWords(text, kind, chars);
    CheckWords(text, TextKind::Cp437, chars);
    // The screen check takes a line at a time.
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string line(text.substr(start, end - start));
        CheckScreenRules(line, kind);
        start = end + 1;
    }
    return 0;
}
