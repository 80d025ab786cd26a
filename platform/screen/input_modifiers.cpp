// The BIOS shift state: exact from kitty's modifier key reports, or else the modifiers of the
// last event, held for a while.

#include "platform/screen/input_decoder.h"
#include "platform/screen/input_internal.h"
#include "platform/screen/keys.h"

namespace screen {

void InputDecoder::handleModifierKey(std::uint32_t code, bool down, Mods m) {
    switch (code) {
    case 57441:
        heldBits =
            static_cast<std::uint8_t>(down ? (heldBits | kbLeftShift) : (heldBits & ~kbLeftShift));
        break;
    case 57447:
        heldBits = static_cast<std::uint8_t>(down ? (heldBits | kbRightShift)
                                                  : (heldBits & ~kbRightShift));
        break;
    case 57442:
        leftCtrl = down;
        break;
    case 57448:
        rightCtrl = down;
        break;
    case 57443: // Alt, and Meta counted as Alt
    case 57446:
        leftAlt = down;
        break;
    case 57449:
    case 57452:
        rightAlt = down;
        break;
    default:
        break; // Super and Hyper have no BIOS bit
    }
    // Ctrl and Alt stay held while either side is down.
    heldBits = static_cast<std::uint8_t>(heldBits & ~(kbCtrlShift | kbAltShift));
    if (leftCtrl || rightCtrl)
        heldBits |= kbCtrlShift;
    if (leftAlt || rightAlt)
        heldBits |= kbAltShift;
    if (m.locksKnown) {
        heldBits = static_cast<std::uint8_t>(heldBits & ~(kbCapsState | kbNumState));
        heldBits |= (m.caps ? kbCapsState : 0) | (m.num ? kbNumState : 0);
    }
}

void InputDecoder::noteModifiers(Mods m, std::uint64_t nowMs) {
    if (modifiersExact()) {
        // The report tells the true state: correct it where a release was lost.
        if (!m.shift)
            heldBits = static_cast<std::uint8_t>(heldBits & ~kbShift);
        else if ((heldBits & kbShift) == 0)
            heldBits |= kbLeftShift;
        if (!m.ctrl) {
            heldBits = static_cast<std::uint8_t>(heldBits & ~kbCtrlShift);
            leftCtrl = rightCtrl = false;
        } else {
            heldBits |= kbCtrlShift;
        }
        if (!m.alt) {
            heldBits = static_cast<std::uint8_t>(heldBits & ~kbAltShift);
            leftAlt = rightAlt = false;
        } else {
            heldBits |= kbAltShift;
        }
        if (m.locksKnown) {
            heldBits = static_cast<std::uint8_t>(heldBits & ~(kbCapsState | kbNumState));
            heldBits |= (m.caps ? kbCapsState : 0) | (m.num ? kbNumState : 0);
        }
        return;
    }
    // Sides are unknown: Shift counts as the left one.
    heldBits = static_cast<std::uint8_t>((m.shift ? kbLeftShift : 0) | (m.ctrl ? kbCtrlShift : 0) |
                                         (m.alt ? kbAltShift : 0));
    if (m.locksKnown)
        heldBits |= (m.caps ? kbCapsState : 0) | (m.num ? kbNumState : 0);
    heldUntil = nowMs + static_cast<std::uint64_t>(opt.modifierHoldMs);
}

std::uint8_t InputDecoder::shiftState(std::uint64_t nowMs) const {
    if (modifiersExact())
        return heldBits;
    return nowMs < heldUntil ? heldBits : 0;
}

} // namespace screen
