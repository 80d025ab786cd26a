#pragma once
// The printer device: the one output channel print jobs go to. It stands where the first
// parallel printer stood. The destination is a file or device (QUIBREN_PRINTER, /dev/lp0 when
// unset), or, for a value that starts with "|", a command that reads the bytes on its standard
// input. Ready means the destination can be opened for writing; a byte that is not accepted is
// a write that failed, and from then on the job sends nothing until the error is cleared.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/descriptor.h"

namespace editor {

// Printer status codes, in the order they are tested; only printerReady lets a job start.
constexpr int printerReady = 0;
constexpr int printerOutOfPaper = 1;
constexpr int printerNotSelected = 2;
constexpr int printerBusy = 3;
constexpr int printerIoError = 4;

// The names the device answers to; only the first printer is ever used.
inline constexpr const char* printerNames[] = {"LPT1", "LPT2", "LPT3"};

constexpr const char* defaultPrinterDestination = "/dev/lp0";

class PrinterDevice {
public:
    explicit PrinterDevice(std::string destination);
    ~PrinterDevice();
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    // QUIBREN_PRINTER, or defaultPrinterDestination when it is unset or empty.
    static std::string destinationFromEnvironment();
    const std::string& destination() const { return target; }
    // A command: it reads a UTF-8 text as UTF-8, where a printer gets code page 437.
    bool takesUtf8() const { return !target.empty() && target[0] == '|'; }

    // Opens the destination for a job when it is not open yet: printerReady when that worked,
    // printerNotSelected when it did not (nothing there, no permission, a pipe nobody reads).
    // A regular file is created when missing, except under /dev/, where a missing device must
    // not turn into a file. A command is started through /bin/sh -c, once, with its output
    // thrown away so that it cannot write over the editor's screen.
    int status();

    // Sends bytes through the 128-byte channel buffer, flushed at once. After a byte is not
    // accepted, error() is set and every further write does nothing.
    void write(std::string_view bytes);
    void write(const void* bytes, std::size_t count) {
        write(std::string_view(static_cast<const char*>(bytes), count));
    }
    // The status that stopped output (printerIoError), 0 while every byte was accepted.
    int error() const { return failure; }
    void clearError() { failure = 0; }

    // Ends the job: closes the file, or the command's input, and waits for the command.
    void endJob();
    bool open() const { return static_cast<bool>(fd); }

private:
    void flush();

    static constexpr std::size_t bufferSize = 128;
    std::string target;
    dos::Descriptor fd;
    int child = -1; // process id of a destination command while it runs
    int failure = 0;
    char buffer[bufferSize] = {};
    std::size_t buffered = 0;
};

} // namespace editor
