#include "shell/program_runner.h"

#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos.h"
#include "platform/dos/file_names.h"

namespace shell {

namespace {

constexpr char swapMagic[4] = {'Q', 'S', 'W', 'P'};
constexpr std::size_t swapPiece = 16384;
constexpr const char* swapPrefix = ".qsw"; // the leading dot hides it

std::string environmentValue(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

// A leading dot names a hidden file and starts no extension; a trailing one was removed.
bool hasExtension(const std::string& path) {
    return dos::stemOf(path).size() + 1 < path.size();
}

bool isProgramFile(const std::string& path) {
    if (hasExtension(path))
        return dos::isRegularFile(path);
    return dos::isRegularFile(path) && access(path.c_str(), X_OK) == 0;
}

void put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t get32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Writes everything or gives the code that stopped it (a short write is a full disk).
std::uint16_t writeAll(std::uint16_t handle, const void* bytes, std::size_t count) {
    const std::uint8_t* p = static_cast<const std::uint8_t*>(bytes);
    while (count > 0) {
        std::size_t n = count < swapPiece ? count : swapPiece;
        std::size_t written = 0;
        if (std::uint16_t code = dos::writeFile(handle, p, n, written); code != 0)
            return code;
        if (written != n)
            return dos::errDiskFull;
        p += n;
        count -= n;
    }
    return 0;
}

bool readExactly(std::uint16_t handle, void* buffer, std::size_t count) {
    std::size_t actual = 0;
    return dos::readFile(handle, buffer, count, actual) == 0 && actual == count;
}

std::vector<std::string> splitAtBlanks(const std::string& text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

} // namespace

std::string commandInterpreter() {
    std::string value = environmentValue("COMSPEC");
    if (value.empty())
        value = environmentValue("SHELL");
    if (value.empty())
        value = "/bin/sh";
    return value;
}

bool locateProgram(std::string& name) {
    std::string candidate = name.empty() ? commandInterpreter() : name;
    std::string part = dos::namePart(candidate);
    if (part.size() > 1 && part != ".." && part.back() == '.')
        candidate.pop_back(); // "PROG." asks for PROG itself
    if (candidate.empty() || candidate.size() > maxProgramName)
        return false;
    if (candidate.find('/') != std::string::npos) {
        if (!isProgramFile(candidate))
            return false;
        name = candidate;
        return true;
    }
    // A bare name is looked for on PATH only: the current directory is never searched first,
    // so a file planted there cannot stand in for the program.
    std::string found = dos::searchPath(candidate, [](const std::string& full) {
        return full.size() <= maxProgramName && isProgramFile(full);
    });
    if (found.empty())
        return false;
    name = found;
    return true;
}

std::string swapDirectory() {
    std::string d = environmentValue("TMP");
    if (d.empty())
        d = environmentValue("TEMP");
    if (d.empty()) {
        char cwd[dos::maxPath + 1];
        if (dos::getCurrentDirectory(cwd, sizeof cwd) != 0)
            return {}; // the current directory it is, whatever becomes of it
        d = cwd;
    }
    bool wasRoot = d == "/" || d.empty();
    if (!d.empty() && d.back() == '/')
        d.pop_back();
    if (dos::namePart(d).empty()) {
        // Only the root itself is a directory without a name; "/tmp//" is not taken.
        return wasRoot ? std::string("/") : std::string();
    }
    struct stat st {};
    if (stat(d.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || access(d.c_str(), W_OK | X_OK) != 0)
        return {};
    // Room for the swap file's own name behind the directory.
    if (d.size() + 1 + std::strlen(swapPrefix) + 8 > dos::maxPath)
        return {};
    return d + "/";
}

SwapFile::~SwapFile() {
    if (!name.empty())
        (void)dos::deleteFile(name.c_str()); // a run that never finished leaves nothing behind
}

std::uint16_t SwapFile::write(const std::string& directory, const std::vector<SwapBlock>& blocks) {
    char path[dos::maxPath + 1];
    std::uint16_t handle = 0;
    if (std::uint16_t code =
            dos::createUniqueFile(directory.c_str(), swapPrefix, path, sizeof path, handle);
        code != 0)
        return code;
    std::vector<std::uint8_t> header(8 + 4 * blocks.size());
    std::memcpy(header.data(), swapMagic, 4);
    put32(header.data() + 4, static_cast<std::uint32_t>(blocks.size()));
    for (std::size_t i = 0; i < blocks.size(); ++i)
        put32(header.data() + 8 + 4 * i, static_cast<std::uint32_t>(blocks[i].size));
    std::uint16_t code = writeAll(handle, header.data(), header.size());
    for (std::size_t i = 0; code == 0 && i < blocks.size(); ++i)
        code = writeAll(handle, blocks[i].data, blocks[i].size);
    std::uint16_t closed = dos::closeFile(handle);
    if (code == 0)
        code = closed; // a full disk may only show at the close
    if (code != 0) {
        (void)dos::deleteFile(path); // the write error is the one the caller hears of
        return code;
    }
    name = path;
    return 0;
}

bool SwapFile::readBack(const std::vector<SwapBlock>& blocks) {
    if (name.empty())
        return false;
    std::uint16_t handle = 0;
    if (dos::openFile(name.c_str(), dos::openReadWrite | dos::shareDenyAll | dos::openNoInherit,
                      handle) != 0)
        return false;
    bool same = true;
    std::uint8_t head[8];
    if (!readExactly(handle, head, sizeof head) || std::memcmp(head, swapMagic, 4) != 0 ||
        get32(head + 4) != blocks.size())
        same = false;
    for (std::size_t i = 0; same && i < blocks.size(); ++i) {
        std::uint8_t size[4];
        same = readExactly(handle, size, 4) && get32(size) == blocks[i].size;
    }
    std::vector<std::uint8_t> piece(swapPiece);
    for (std::size_t i = 0; same && i < blocks.size(); ++i) {
        for (std::size_t at = 0; same && at < blocks[i].size; at += swapPiece) {
            std::size_t n = std::min(swapPiece, blocks[i].size - at);
            same = readExactly(handle, piece.data(), n) &&
                   std::memcmp(piece.data(), blocks[i].data + at, n) == 0;
        }
    }
    if (same) {
        std::uint8_t extra = 0;
        std::size_t actual = 0;
        same = dos::readFile(handle, &extra, 1, actual) == 0 && actual == 0;
    }
    (void)dos::closeFile(handle); // opened for reading only in effect; nothing to lose
    if (!same)
        return false;
    if (dos::deleteFile(name.c_str()) != 0)
        return false;
    name.clear();
    return true;
}

std::uint8_t runProgram(RunHost& host, const std::string& name, const std::string& parameters,
                        RunReport& report) {
    report = RunReport{};
    std::string program = name;
    if (!locateProgram(program)) {
        report.result = runNotFound;
        report.dosError = dos::errFileNotFound;
        return static_cast<std::uint8_t>(report.result >> 8);
    }
    if (parameters.size() > maxParameters) {
        // Cutting them would run a different command than the one asked for.
        report.result = runLoaderRefused | dos::errBadEnvironment;
        report.dosError = dos::errBadEnvironment;
        return static_cast<std::uint8_t>(report.result >> 8);
    }
    std::vector<SwapBlock> blocks = host.textBlocks();
    SwapFile swap;
    if (std::uint16_t code = swap.write(swapDirectory(), blocks); code != 0) {
        report.result = runSwapFailed;
        report.dosError = code;
        return static_cast<std::uint8_t>(report.result >> 8);
    }

    std::vector<std::string> words = splitAtBlanks(parameters);
    std::vector<const char*> argv;
    argv.push_back(program.c_str());
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);

    host.leaveScreen();
    // The hint ends its line, so that the shell's prompt starts on the next one.
    if (name.empty())
        host.writeUserScreen(std::string(exitHintText) + "\r\n");
    std::uint16_t result = 0;
    std::uint16_t code = dos::runProgram(program.c_str(), argv.data(), result);
    host.returnScreen();
    if (code != 0) {
        report.result = static_cast<std::uint16_t>(runLoaderRefused | (code & 0xFF));
        report.dosError = code;
    } else {
        report.result = result;
    }
    if (!swap.readBack(blocks)) {
        report.keptSwapFile = swap.path();
        swap.keep();
    }
    return static_cast<std::uint8_t>(report.result >> 8);
}

void dosShell(RunHost& host) {
    RunReport report;
    (void)runProgram(host, std::string(), std::string(), report); // the result word is ignored
    if (!report.keptSwapFile.empty())
        host.error("\x03Your texts are unchanged, but the\r\x03"
                   "swap file could not be read back.\r\x03"
                   "It is kept as %s",
                   report.keptSwapFile);
    if (report.dosError != 0)
        host.information(dosErrorText);
}

} // namespace shell
