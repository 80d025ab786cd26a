// Terminal input from outside: the bytes come in chunks with time passing between them, as a
// terminal, a tmux pane or a pasted text delivers them, and the events are taken out between
// chunks. Each control byte of the input says how long the next chunk is, how much time
// passes before it, and whether the events are read before it arrives.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_common.h"
#include "platform/screen/input_decoder.h"

namespace {

// However the bytes come, a decoder gives a bounded number of events for them.
void drain(screen::InputDecoder& decoder, std::uint64_t now) {
    for (int i = 0; i < 100000; ++i) {
        screen::Event e = decoder.next(now);
        if (e.kind == screen::EventKind::Nothing)
            return;
    }
    fuzz::fail("the decoder keeps giving events for bounded input");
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
    return 0;
}
