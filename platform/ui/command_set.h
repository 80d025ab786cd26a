#pragma once
// A set of command numbers 0-65535: which commands are enabled. The application keeps the
// current set; views enable and disable commands through it.

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace ui {

class CommandSet {
public:
    CommandSet() = default;
    CommandSet(std::initializer_list<std::uint16_t> commands) {
        for (std::uint16_t c : commands)
            bits.set(c);
    }

    bool has(std::uint16_t command) const { return bits.test(command); }
    void enable(std::uint16_t command) { bits.set(command); }
    void disable(std::uint16_t command) { bits.reset(command); }
    // Commands first to last, both included.
    void enableRange(std::uint16_t first, std::uint16_t last);
    void disableRange(std::uint16_t first, std::uint16_t last);
    void enable(const CommandSet& other) { bits |= other.bits; }
    void disable(const CommandSet& other) { bits &= ~other.bits; }
    bool empty() const { return bits.none(); }
    // Every command enabled.
    static CommandSet all();

    friend bool operator==(const CommandSet&, const CommandSet&) = default;

private:
    std::bitset<65536> bits;
};

} // namespace ui
