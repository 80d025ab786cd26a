/*
 * Turns keys and commands into the end of a modal window, and stores the palette choice after the
 * window's own data. Esc becomes a cmCancel command that is queued and comes back through
 * handleEvent, where a modal dialog ends with it. Enter becomes a cmDefault broadcast to the
 * controls.
 */
#include "platform/ui/dialog.h"

#include "platform/screen/keys.h"
#include "platform/ui/control_types.h"
#include "platform/ui/stream.h"

namespace ui {

Dialog::Dialog(const Rect& bounds, std::string_view titleText)
    : Window(bounds, titleText, wnNoNumber) {
    // These replace what the Window constructor set, so they have to come after it: the dialog
    // does not grow with its owner and can be moved and closed, but not resized or zoomed.
    growMode = 0;
    flags = wfMove | wfClose;
}

Dialog::Dialog(Stream& in)
    : Window(in) {
    std::uint8_t choice = in.read8();
    // Cyan has to stay the last palette for this check to hold. A stored byte of 3, for example,
    // marks the stream as failed and leaves the dialog gray.
    if (choice > static_cast<std::uint8_t>(DialogPalette::Cyan)) {
        in.error(stReadError, 0);
        choice = 0;
    }
    paletteChoice = static_cast<DialogPalette>(choice);
}

std::uint16_t Dialog::streamType() const {
    return streamDialog;
}

void Dialog::store(Stream& out) const {
    Window::store(out);
    out.write8(static_cast<std::uint8_t>(paletteChoice));
}

Palette Dialog::getPalette() const {
    switch (paletteChoice) {
    case DialogPalette::Gray:
        return grayDialogPalette;
    case DialogPalette::Blue:
        return blueDialogPalette;
    case DialogPalette::Cyan:
        return cyanDialogPalette;
    }
    return grayDialogPalette;
}

void Dialog::handleEvent(Event& event) {
    // The window moves the focus with Tab and Shift+Tab, in insertion order.
    Window::handleEvent(event);
    // The window has had the event first, so this acts on what it left uncleared.
    switch (event.what) {
    case evKeyDown:
        switch (event.keyDown.keyCode) {
        case screen::kbEsc: {
            Event cancel = Event::command(cmCancel);
            putEvent(cancel);
            clearEvent(event);
            break;
        }
        case screen::kbEnter:
            message(this, evBroadcast, cmDefault, nullptr);
            clearEvent(event);
            break;
        default:
            break;
        }
        break;
    case evCommand:
        switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            // When the dialog is not modal these commands stay uncleared, so an owner can still
            // act on them.
            if (getState(sfModal)) {
                endModal(event.message.command);
                clearEvent(event);
            }
            break;
        case cmClose:
            // The close icon of a modal dialog cancels it.
            if (getState(sfModal)) {
                endModal(cmCancel);
                clearEvent(event);
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

bool Dialog::valid(std::uint16_t command) {
    if (command == cmCancel)
        return true;
    if (!Window::valid(command))
        return false;
    // cmValid checks a view just built, so it must not record history. A refused command has
    // already returned above and records nothing either.
    if (command != cmValid)
        message(this, evBroadcast, cmRecordHistory, nullptr);
    return true;
}

} // namespace ui
