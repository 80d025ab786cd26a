#include "platform/screen/input_decoder.h"

namespace screen {

InputDecoder::InputDecoder(DecoderOptions options)
    : opt(options) {}

void InputDecoder::feed(std::string_view bytes, std::uint64_t nowMs) {
    (void)bytes;
    (void)nowMs;
}

Event InputDecoder::next(std::uint64_t) {
    if (ready.empty())
        return Event{};
    Event e = ready.front();
    ready.pop_front();
    return e;
}

int InputDecoder::msUntilDeadline(std::uint64_t) const {
    return -1;
}

std::uint8_t InputDecoder::shiftState(std::uint64_t) const {
    return heldBits;
}

void InputDecoder::releaseAll() {
    heldBits = 0;
}

} // namespace screen
