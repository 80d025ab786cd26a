/*
 * Sets or clears a run of command bits in place, or builds a set with the whole range on.
 */
#include "platform/ui/command_set.h"

namespace ui {

void CommandSet::enableRange(std::uint16_t first, std::uint16_t last) {
    // The counter is wider than 16 bits, so a last of 65535 still ends the loop; a first above
    // last changes nothing.
    for (unsigned c = first; c <= last; ++c)
        bits.set(c);
}

void CommandSet::disableRange(std::uint16_t first, std::uint16_t last) {
    for (unsigned c = first; c <= last; ++c)
        bits.reset(c);
}

CommandSet CommandSet::all() {
    CommandSet s;
    s.bits.set();
    return s;
}

} // namespace ui
