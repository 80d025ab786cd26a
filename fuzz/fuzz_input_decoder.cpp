// Terminal input from outside: the bytes come in chunks with time passing between them, as a
// terminal, a tmux pane or a pasted text delivers them, and the events are taken out between
// chunks. Each control byte of the input says how long the next chunk is, how much time
// passes before it, and whether the events are read before it arrives. Then the same bytes go
// to two more decoders at one instant, all at once and one byte at a time: a terminal read can
// end anywhere, so both must give the same events.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "platform/screen/cp437.h"
#include "platform/screen/input_decoder.h"
#include "platform/unicode/unicode.h"

namespace {

// A key's character is a real one: no control, surrogate or value past U+10FFFF, and its word
// names it where code page 437 has it (word 0000 where it does not).
void checkCharacter(const screen::Event& e) {
    if (e.kind == screen::EventKind::Paste &&
        (e.paste.utf8.size() > screen::PasteEvent::maxBytes || !unicode::isValid(e.paste.utf8)))
        fuzz::fail("a paste's UTF-8 is not whole characters within its bound");
    if (e.kind != screen::EventKind::KeyDown || e.key.codePoint == 0)
        return;
    const char32_t cp = e.key.codePoint;
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        fuzz::fail("a key carries a code point that is no character");
    const int b = screen::unicodeToCp437(cp);
    if (e.key.keyWord == 0 ? b >= 0 : (e.key.ch != b && e.key.ch != 0))
        fuzz::fail("a character's key word and code point disagree");
}

// However the bytes come, a decoder gives a bounded number of events for them.
void drain(screen::InputDecoder& decoder, std::uint64_t now) {
    for (int i = 0; i < 100000; ++i) {
        screen::Event e = decoder.next(now);
        if (e.kind == screen::EventKind::Nothing)
            return;
        checkCharacter(e);
    }
    fuzz::fail("the decoder keeps giving events for bounded input");
}

std::vector<screen::Event> events(screen::InputDecoder& decoder, std::uint64_t now) {
    std::vector<screen::Event> out;
    for (int i = 0; i < 100000; ++i) {
        screen::Event e = decoder.next(now);
        if (e.kind == screen::EventKind::Nothing)
            return out;
        out.push_back(e);
    }
    fuzz::fail("the decoder keeps giving events for bounded input");
}

bool same(const screen::Event& a, const screen::Event& b) {
    if (a.kind != b.kind)
        return false;
    if (a.kind == screen::EventKind::KeyDown)
        return a.key.keyWord == b.key.keyWord && a.key.shiftState == b.key.shiftState &&
               a.key.ch == b.key.ch && a.key.codePoint == b.key.codePoint;
    if (a.kind == screen::EventKind::Paste)
        return a.paste.text == b.paste.text && a.paste.size == b.paste.size &&
               a.paste.utf8 == b.paste.utf8 && a.paste.utf8Size == b.paste.utf8Size;
    if (a.kind == screen::EventKind::Mouse)
        return a.mouse.action == b.mouse.action && a.mouse.row == b.mouse.row &&
               a.mouse.col == b.mouse.col && a.mouse.buttons == b.mouse.buttons &&
               a.mouse.button == b.mouse.button && a.mouse.doubleClick == b.mouse.doubleClick &&
               a.mouse.shiftState == b.mouse.shiftState;
    return true;
}

void describe(const char* what, const std::vector<screen::Event>& list) {
    std::fprintf(stderr, "%s:", what);
    for (const screen::Event& e : list) {
        if (e.kind == screen::EventKind::KeyDown)
            std::fprintf(stderr, " key %04x/%02x", e.key.keyWord, e.key.shiftState);
        else if (e.kind == screen::EventKind::Paste)
            std::fprintf(stderr, " paste %zu/%zu", e.paste.text.size(), e.paste.size);
        else if (e.kind == screen::EventKind::Mouse)
            std::fprintf(stderr, " mouse %d@%d,%d b%x", static_cast<int>(e.mouse.action),
                         e.mouse.row, e.mouse.col, e.mouse.buttons);
        else
            std::fprintf(stderr, " kind %d", static_cast<int>(e.kind));
    }
    std::fprintf(stderr, "\n");
}

void compareSplit(std::string_view bytes, const screen::DecoderOptions& options) {
    screen::InputDecoder whole(options), split(options);
    const std::uint64_t now = 1000;
    whole.feed(bytes, now);
    for (char c : bytes)
        split.feed(std::string_view(&c, 1), now);
    std::vector<screen::Event> a = events(whole, now), b = events(split, now);
    // The timers settle both the same way too: a lone Esc at the end, say.
    for (const screen::Event& e : events(whole, now + 100))
        a.push_back(e);
    for (const screen::Event& e : events(split, now + 100))
        b.push_back(e);
    bool equal = a.size() == b.size();
    for (std::size_t i = 0; equal && i < a.size(); ++i)
        equal = same(a[i], b[i]);
    if (!equal) {
        describe("all at once", a);
        describe("byte by byte", b);
        fuzz::fail("the events depend on where the terminal's reads end");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    screen::DecoderOptions options;
    options.eraseByte = (data[0] & 1) != 0 ? 0x08 : 0x7F;
    screen::InputDecoder decoder(options);
    std::uint64_t now = 1000;
    std::size_t i = 1;
    while (i < size) {
        std::uint8_t control = data[i++];
        std::size_t length = control & 0x1F;
        if ((control & 0x20) != 0 && i < size)
            now += std::uint64_t(data[i++]) * 8; // up to two seconds: past every timer
        if ((control & 0x40) != 0)
            drain(decoder, now);
        if ((control & 0x80) != 0)
            decoder.releaseAll();
        if (length > size - i)
            length = size - i;
        decoder.feed(std::string_view(reinterpret_cast<const char*>(data) + i, length), now);
        i += length;
        (void)decoder.msUntilDeadline(now);
        (void)decoder.shiftState(now);
        (void)decoder.unfinished();
    }
    drain(decoder, now);
    // Every timer settles: the lone Esc, held modifiers, a mouse button held down. Auto-repeat
    // keeps giving events while a button stays down, so only the wait is bounded, not the count.
    now += 5000;
    drain(decoder, now);
    int wait = decoder.msUntilDeadline(now);
    if (wait > 60 * 1000)
        fuzz::fail("a timer waits longer than a minute with no input");

    compareSplit(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), options);
    return 0;
}
