#pragma once
// The base of every class that can be put on an object stream: its registered type number
// and its store. Loading is a constructor taking the stream, registered with the type.

#include <cstdint>

namespace ui {

class Stream;

class Streamable {
public:
    virtual ~Streamable() = default;
    // The registered type number; 0 for a class that is never stored.
    virtual std::uint16_t streamType() const { return 0; }
    virtual void store(Stream& out) const { (void)out; }
};

} // namespace ui
