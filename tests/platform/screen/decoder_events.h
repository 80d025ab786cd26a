#pragma once
// What an input decoder gives for bytes that arrive at one moment, for the decoder's tests.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/screen/input_decoder.h"

namespace screen {

// Every event the bytes give at once (no timeout passes).
inline std::vector<Event> eventsAt(InputDecoder& d, std::string_view bytes, std::uint64_t now) {
    d.feed(bytes, now);
    std::vector<Event> events;
    for (Event e = d.next(now); e.kind != EventKind::Nothing; e = d.next(now))
        events.push_back(e);
    return events;
}

// The key events among them.
inline std::vector<KeyEvent> keysOf(InputDecoder& d, std::string_view bytes,
                                    std::uint64_t now = 1000) {
    std::vector<KeyEvent> keys;
    for (const Event& e : eventsAt(d, bytes, now))
        if (e.kind == EventKind::KeyDown)
            keys.push_back(e.key);
    return keys;
}

} // namespace screen
