#include "platform/ui/dialog.h"

#include "platform/screen/keys.h"

namespace ui {

Dialog::Dialog(const Rect& bounds, std::string_view titleText)
    : Window(bounds, titleText, wnNoNumber) {
    growMode = 0;
    flags = wfMove | wfClose;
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
    if (command != cmValid)
        message(this, evBroadcast, cmRecordHistory, nullptr);
    return true;
}

} // namespace ui
