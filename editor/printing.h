#pragma once
// Printing a whole text: the ready wait with its warning, the printer type's start sequence,
// the top margin, every line behind the left margin, the form feed and the end sequence. The
// bytes go to a PrinterDevice; what the user sees and does meanwhile (the warning tones and
// box, the hidden cursor, a key that stops the job) goes through a PrintHost, so the same
// procedure runs under the application and in tests.

#include <cstdint>
#include <string>

namespace editor {

class EditorCore;
class PrinterDevice;

// How many times waitReady asks before it gives up.
constexpr int readyPolls = 200;

constexpr const char* printerNotReadyText = "\x03Your Printer Is NOT Ready !!";

class PrintHost {
public:
    virtual ~PrintHost() = default;
    // A key press is waiting; it must stay unread.
    virtual bool keyWaiting() = 0;
    // One tone of the speaker at hz for ms milliseconds.
    virtual void tone(int hz, int ms) = 0;
    // The error box with printerNotReadyText and OK and Cancel buttons; the answer.
    virtual std::uint16_t notReadyBox() = 0;
    virtual void showHardwareCursor(bool visible) = 0;
};

// The bytes that set a printer type up, and those sent after the form feed. A type outside
// 270 to 274 has none.
std::string printerStartSequence(std::uint16_t type);
std::string printerEndSequence(std::uint16_t type);

// Polls the printer until it is ready, at most readyPolls times, then once more.
bool waitReady(PrinterDevice& printer);

// The print command: asks until the printer is ready or the user gives up (then nothing
// changes), sends the text with the program-wide printer type and margins, and leaves the
// cursor where it was with no selection. A key press stops it after the current line; the form
// feed and end sequence still follow. A byte the printer refuses silences the rest of the job.
// A UTF-8 text goes to a printer in code page 437 (a letter with a combining mark as the one
// letter they make, "?" for a character the code page lacks) and to a command as it stands; a
// code page 437 text goes out byte for byte. Returns false when the user gave up before
// anything was sent.
bool printText(EditorCore& editor, PrinterDevice& printer, PrintHost& host);

} // namespace editor
