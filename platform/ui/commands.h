#pragma once
// Command numbers, event kinds and help contexts that the framework itself sends or acts on.
// Applications number their own commands above these (the framework leaves 0-49 and the
// broadcasts 50-69 to itself, except the editing commands 20-26 it shares with editors).

#include <cstdint>

namespace ui {

// Commands.
constexpr std::uint16_t cmValid = 0; // the validity check of a view just built
constexpr std::uint16_t cmQuit = 1;
constexpr std::uint16_t cmError = 2;
constexpr std::uint16_t cmMenu = 3;
constexpr std::uint16_t cmClose = 4;
constexpr std::uint16_t cmZoom = 5;
constexpr std::uint16_t cmResize = 6;
constexpr std::uint16_t cmNext = 7;
constexpr std::uint16_t cmPrev = 8;
constexpr std::uint16_t cmHelp = 9;
constexpr std::uint16_t cmOK = 10;
constexpr std::uint16_t cmCancel = 11;
constexpr std::uint16_t cmYes = 12;
constexpr std::uint16_t cmNo = 13;
constexpr std::uint16_t cmDefault = 14;
constexpr std::uint16_t cmCut = 20;
constexpr std::uint16_t cmCopy = 21;
constexpr std::uint16_t cmPaste = 22;
constexpr std::uint16_t cmUndo = 23;
constexpr std::uint16_t cmClear = 24;
constexpr std::uint16_t cmTile = 25;
constexpr std::uint16_t cmCascade = 26;
// A bracketed paste from the terminal: the event's text holds it (code page 437, CR LF line
// ends) and message.infoInt its whole length, which is more when the text was cut. The
// focused view takes it in as it was copied, or leaves it.
constexpr std::uint16_t cmPasteText = 27;

// Broadcasts.
constexpr std::uint16_t cmReceivedFocus = 50; // infoPtr: the view that got the focus
constexpr std::uint16_t cmReleasedFocus = 51; // infoPtr: the view that lost it
constexpr std::uint16_t cmCommandSetChanged = 52;
constexpr std::uint16_t cmScrollBarChanged = 53; // infoPtr: the scroll bar
constexpr std::uint16_t cmScrollBarClicked = 54; // infoPtr: the scroll bar
constexpr std::uint16_t cmSelectWindowNum = 55;  // infoInt: the window number
constexpr std::uint16_t cmListItemSelected = 56; // infoPtr: the list viewer
constexpr std::uint16_t cmRecordHistory = 57;    // input lines save their text to history

// Event kinds, as bits so that an event mask can name several.
constexpr std::uint16_t evNothing = 0x0000;
constexpr std::uint16_t evMouseDown = 0x0001;
constexpr std::uint16_t evMouseUp = 0x0002;
constexpr std::uint16_t evMouseMove = 0x0004;
constexpr std::uint16_t evMouseAuto = 0x0008; // sent periodically while a button is held
// The wheel turned: mouse.wheel says how many lines the content under the pointer moves. A view
// that takes clicks (evMouseDown in its event mask) is offered it too.
constexpr std::uint16_t evMouseWheel = 0x0020;
constexpr std::uint16_t evKeyDown = 0x0010;
constexpr std::uint16_t evCommand = 0x0100;
constexpr std::uint16_t evBroadcast = 0x0200;

constexpr std::uint16_t evMouse = 0x002F;
constexpr std::uint16_t evKeyboard = 0x0010;
constexpr std::uint16_t evMessage = 0xFF00;
// Positional events go to the view under the mouse; focused ones along the focus chain.
constexpr std::uint16_t positionalEvents = evMouse;
constexpr std::uint16_t focusedEvents = evKeyboard | evCommand;

// Lines one step of the wheel scrolls.
constexpr int wheelLines = 3;

// Mouse buttons.
constexpr std::uint8_t mbLeftButton = 0x01;
constexpr std::uint8_t mbRightButton = 0x02;
constexpr std::uint8_t mbMiddleButton = 0x04;

// Help contexts the framework uses itself.
constexpr std::uint16_t hcNoContext = 0;
constexpr std::uint16_t hcDragging = 1; // a window moved or resized with the keyboard

} // namespace ui
