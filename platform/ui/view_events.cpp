// View: events, through the owner or the application's queue, and message.
#include "platform/ui/group.h"
#include "platform/ui/view.h"
#include "platform/ui/view_internal.h"
#include "platform/unicode/cp437.h"

namespace ui {

// size may exceed pasted.size() when only part of the text is held. Each byte not held then counts
// as one byte of UTF-8: 10 bytes held of 25 that convert to 12 give a utf8Size of 27.
Event Event::paste(std::string pasted, std::size_t size, std::string utf8, std::size_t utf8Size) {
    Event e = command(cmPasteText);
    e.message.infoInt = static_cast<long>(size);
    if (utf8.empty() && !pasted.empty()) {
        // ASCII as it is (line ends and TABs too), the upper half through the code page.
        utf8 = unicode::cp437ToUtf8(pasted);
        utf8Size = size == pasted.size() ? utf8.size() : utf8.size() + (size - pasted.size());
    }
    // Moved only now, since the conversion and the size comparison above still read it.
    e.text = std::make_shared<const std::string>(std::move(pasted));
    e.utf8Size = utf8Size;
    e.utf8 = std::make_shared<const std::string>(std::move(utf8));
    return e;
}

void View::handleEvent(Event& event) {
    if (event.what == evMouseDown && !(state & (sfSelected | sfDisabled)) &&
        (options & ofSelectable)) {
        // The click that selects the view is used up, unless focus succeeded and ofFirstClick lets
        // it through to act as well.
        if (!focus() || !(options & ofFirstClick))
            clearEvent(event);
    }
}

void View::clearEvent(Event& event) {
    event.what = evNothing;
    // Records who handled the event; message() returns this pointer to its caller.
    event.message.infoPtr = this;
}

void View::getEvent(Event& event) {
    if (owner)
        owner->getEvent(event);
    else if (detail::AppHooks* hooks = detail::appHooks())
        hooks->getEvent(event);
    else
        event.what = evNothing;
}

void View::putEvent(const Event& event) {
    if (owner)
        owner->putEvent(event);
    else if (detail::AppHooks* hooks = detail::appHooks())
        hooks->putEvent(event);
}

bool View::eventAvail() {
    detail::AppHooks* hooks = detail::appHooks();
    return hooks && hooks->eventAvail();
}

// Waits for an event in mask and returns true, or false once the button is released, so it can
// drive a drag loop.
bool View::mouseEvent(Event& event, std::uint16_t mask) {
    for (;;) {
        getEvent(event);
        if (event.what & (mask | evMouseUp))
            break;
        if (event.what == evNothing) {
            detail::AppHooks* hooks = detail::appHooks();
            if (!hooks || hooks->inputClosed()) {
                // A release is made up when no input can come, or the caller's loop would never
                // end.
                event.what = evMouseUp;
                break;
            }
        }
    }
    return event.what != evMouseUp;
}

// Returns the view that cleared the event, or null when nobody did. Handlers must therefore use
// clearEvent for the sender to get an answer.
void* message(View* receiver, std::uint16_t what, std::uint16_t command, void* info) {
    if (!receiver)
        return nullptr;
    Event e;
    e.what = what;
    e.message.command = command;
    e.message.infoPtr = info;
    receiver->handleEvent(e);
    return e.what == evNothing ? e.message.infoPtr : nullptr;
}

} // namespace ui
