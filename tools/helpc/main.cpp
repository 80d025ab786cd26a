// helpc: compiles a help source into a help file for the help window.
//   helpc [--charmap TABLE] SOURCE OUTPUT
// The output is written to a temporary file beside OUTPUT and renamed into place, so a failed
// run never leaves a half-written help file behind.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/helpc/help_compiler.h"

namespace {

// Carries one compilation from the command line to the output file: parse the arguments, load the
// character table if one was named, read the whole source into memory, compile, encode, write. A
// stage that fails returns from main at once, so the output path is not touched until the compile
// has succeeded. The exit status is 1 for a file or source error and 2 for wrong usage.
void usage(std::FILE* to) {
    std::fputs("Usage: helpc [--charmap TABLE] SOURCE OUTPUT\n"
               "Compiles a help source into a help file.\n"
               "  --charmap TABLE  read SOURCE as UTF-8, mapping characters through TABLE\n"
               "                   (lines: byte<TAB>code point, both hexadecimal)\n",
               to);
}

bool writeAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The process id keeps two simultaneous runs with the same OUTPUT apart: process 42 writes
    // a.hlp.tmp42. Staying in the same directory matters because rename cannot cross file systems.
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The calls stand left of && so that they run even after a short write. Buffered data may fail
    // only here, for instance on a full disk.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temp.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::string charmapPath, source, output;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            usage(stdout);
            return 0;
        }
        if (arg == "--version") {
            std::puts("helpc 1.0");
            return 0;
        }
        if (arg == "--charmap" && i + 1 < argc) {
            charmapPath = argv[++i];
        } else if (source.empty()) {
            source = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            usage(stderr);
            return 2;
        }
    }
    if (source.empty() || output.empty()) {
        usage(stderr);
        return 2;
    }

    helpc::CharMap charMap;
    if (!charmapPath.empty()) {
        std::string error;
        if (!helpc::loadCharMap(charmapPath, charMap, error)) {
            std::fprintf(stderr, "helpc: %s\n", error.c_str());
            return 1;
        }
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "helpc: cannot open %s: %s\n", source.c_str(), std::strerror(errno));
        return 1;
    }
    // The extra parentheses stop this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "helpc: cannot read %s\n", source.c_str());
        return 1;
    }

    helpc::CompiledHelp compiled;
    std::vector<helpc::SourceError> errors;
    if (!helpc::compileHelpSource(text, charMap, compiled, errors)) {
        for (const helpc::SourceError& e : errors)
            std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), e.line, e.message.c_str());
        return 1;
    }
    // Reached only after an error-free compile, so each cross reference has its target resolved.
    if (!writeAtomically(output, ui::encodeHelpFile(compiled.topics, compiled.contexts))) {
        std::fprintf(stderr, "helpc: cannot write %s: %s\n", output.c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}
