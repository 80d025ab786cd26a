/*
 * Draws a caption and hands the focus to the control it names. Mouse and key events lead to
 * focusLink; focus broadcasts only update the highlight, which draw turns into a colour.
 */
#include "platform/ui/label.h"

#include "platform/ui/control_internal.h"
#include "platform/ui/control_types.h"
#include "platform/ui/group.h"
#include "platform/ui/stream.h"

namespace ui {

Label::Label(const Rect& bounds, std::string caption, View* link)
    : View(bounds)
    , text(std::move(caption))
    , linked(link) {
    // Both passes are needed: Alt with the hot key is accepted in either, the bare key only in the
    // later one, after the focused view has had its chance.
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

Label::Label(Stream& in)
    : View(in)
    , text(in.readString()) {
    in.getPeerRef(linked);
}

std::uint16_t Label::streamType() const {
    return streamLabel;
}

void Label::store(Stream& out) const {
    View::store(out);
    out.writeString(text);
    out.putPeerRef(linked);
}

void Label::draw() {
    const std::uint8_t normal = light ? dpLabelSelected : dpLabelNormal;
    // The low byte is the caption's colour and the high byte that of the hot key; the blank fill
    // below uses the low byte alone.
    const std::uint16_t colors =
        getColor(static_cast<std::uint16_t>(normal | dpLabelShortcut << 8));
    DrawBuffer b(size.x);
    b.moveChar(0, ' ', static_cast<std::uint8_t>(colors), size.x);
    b.moveCStr(1, text, colors);
    writeLine(0, 0, size.x, 1, b);
}

void Label::focusLink(Event& event) {
    if (linked != nullptr && (linked->options & ofSelectable) && !linked->getState(sfDisabled))
        linked->focus();
    clearEvent(event);
}

void Label::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        focusLink(event);
    } else if (event.what == evKeyDown) {
        const char hot = hotKeyOf(text);
        if (isAltHotKey(event.keyDown, hot) ||
            (owner && owner->phase == Group::Phase::PostProcess &&
             isBareHotKey(event.keyDown, hot)))
            focusLink(event);
    } else if (event.what == evBroadcast && (event.message.command == cmReceivedFocus ||
                                             event.message.command == cmReleasedFocus)) {
        // The link's own state is asked, whoever sent the broadcast, and the label redraws only on
        // a real change.
        bool now = linked != nullptr && linked->getState(sfFocused);
        if (now != light) {
            light = now;
            drawView();
        }
    }
}

} // namespace ui
