#pragma once
// Running another program with the editor's texts swapped out: finding the program file, the
// directory of the swap file, the hidden swap file that holds every editor's text block while
// the child runs, and the DOS shell command built on them. The terminal hand-over and the
// messages belong to the caller, reached through RunHost.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace shell {

// The runner result word: termination type or failure in the high byte, the child's exit
// code or DOS's error code in the low byte.
constexpr std::uint16_t runSwapFailed = 0x0100;    // no swap file could be created or written
constexpr std::uint16_t runNotFound = 0x0200;      // the program file was not found
constexpr std::uint16_t runLoaderRefused = 0x0300; // + the DOS error code
// The child ran, but its texts did not come back from the swap file as they went out; the
// file is kept (the texts in memory were never touched).
constexpr std::uint16_t runRestoreFailed = 0x0600;

constexpr std::size_t maxProgramName = 255;
constexpr std::size_t maxParameters = 128;

// The command interpreter: COMSPEC when set, else SHELL, else /bin/sh.
std::string commandInterpreter();

// Finds the program file. An empty name means the command interpreter. A name whose last part
// has an extension must exist as a file; one without must be an executable file. A name with
// no "/" is then looked for in every PATH directory (":" separated, empty entries skipped).
// On success name becomes the file found.
bool locateProgram(std::string& name);

// Where the swap file goes, ending in "/": TMP, else TEMP, else the current directory, when
// that is an existing directory this user may write to; empty (the current directory) when
// not.
std::string swapDirectory();

// One block of memory that goes out to the swap file and is checked when it comes back.
struct SwapBlock {
    const std::uint8_t* data;
    std::size_t size;
};

// The hidden swap file: created exclusively with mode 0600 and a name of its own that begins
// with ".", written with every block, read back after the child and removed. Reading back
// never writes into the blocks: it only proves that they came back whole.
class SwapFile {
public:
    SwapFile() = default;
    ~SwapFile();
    SwapFile(const SwapFile&) = delete;
    SwapFile& operator=(const SwapFile&) = delete;

    // Creates the file in directory ("" for the current one) and writes the blocks. A DOS code;
    // a failure leaves no file behind.
    std::uint16_t write(const std::string& directory, const std::vector<SwapBlock>& blocks);
    // Opens the file again by its name and checks every block against it. True when all came
    // back; the file is then removed. False keeps the file where path() says.
    bool readBack(const std::vector<SwapBlock>& blocks);
    const std::string& path() const { return name; }
    // Forgets the file without removing it (it is kept for the user).
    void keep() { name.clear(); }

private:
    std::string name;
};

// What the runner needs from the application around a child.
class RunHost {
public:
    virtual ~RunHost() = default;
    // Every text block the editors hold, in a fixed order.
    virtual std::vector<SwapBlock> textBlocks() = 0;
    // Hands the terminal to the child (the user's screen shows) and takes it back, redrawn.
    virtual void leaveScreen() = 0;
    virtual void returnScreen() = 0;
    // Writes text on the user's screen at its cursor, as it is (no line break added).
    virtual void writeUserScreen(const std::string& text) = 0;
    // Information and error boxes with an OK button. A "%s" in an error's text stands for
    // the file name, which the box shortens at its front when the whole would not fit.
    virtual void information(const std::string& text) = 0;
    virtual void error(const std::string& text, const std::string& name) = 0;
};

// The outcome of one run beyond its result word.
struct RunReport {
    std::uint16_t result = 0;
    // The DOS code of a failed look-up or file operation while preparing the run; 0 when the
    // preparation went well.
    std::uint16_t dosError = 0;
    // The swap file left behind when the texts could not be checked back, else empty.
    std::string keptSwapFile;
};

// Runs program with parameters (split at blanks into arguments, never through a shell) with
// the texts swapped out. The whole result word is in report.result; the high byte is returned.
std::uint8_t runProgram(RunHost& host, const std::string& name, const std::string& parameters,
                        RunReport& report);

// The DOS shell: "Type 'exit' to return..." on a line of its own on the user's screen, the
// command interpreter, and back; "DOS Reports an error!" when preparing the run failed; a kept
// swap file is named.
void dosShell(RunHost& host);

constexpr const char* exitHintText = "Type 'exit' to return...";
constexpr const char* dosErrorText = "\x03"
                                     "DOS Reports an error!";

} // namespace shell
