// Lines from an editor through tarnwick's pipe protocol (-a) and list mode (-l): the input
// becomes standard input of one run of the mode, with small real dictionaries found along PATH
// and a fresh user dictionary that the run's additions go to. An editor waits for the answer
// to each text line, so a run that ends well must have given one (ending in an empty line) for
// every text line and none for a command.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "checker/pipe_mode.h"
#include "fuzz/fuzz_common.h"
#include "platform/dos/descriptor.h"
#include "tools/dictbuild/dict_writer.h"

namespace {

void writeMain(const std::string& name, std::vector<std::string> words,
               std::vector<std::string> resident) {
    dictbuild::MainInput input;
    input.header = "LEXIKOTE fuzz dictionary, ORBEN WORDCRAFT CO";
    input.words = dictbuild::NormaliseList(words);
    input.resident = dictbuild::NormaliseList(resident);
    std::vector<std::uint8_t> image;
    std::string error;
    if (!dictbuild::BuildMain(input, image, error))
        fuzz::fail("the test dictionary cannot be built");
    fuzz::writeFile(fuzz::tempFile(name), image.data(), image.size());
}

struct Setup {
    Setup() {
        writeMain("MASTER.SPL", {"apple", "banana", "cat", "catalogue", "don't", "house", "the"},
                  {"the"});
        writeMain("NAMES.SPL", {"alice", "bob"}, {"alice", "bob"});
        std::string error;
        if (!dictbuild::BuildSupplemental("LEXIKOTE Supplemental Dictionary", 400, {}, user, error))
            fuzz::fail("the user dictionary cannot be built");
        // The mode looks for its dictionaries along PATH too; the current directory stays the
        // fuzzer's, whose corpus and artifact paths may be relative.
        const char* path = std::getenv("PATH");
        std::string searched = fuzz::tempDir() + ":" + (path != nullptr ? path : "");
        ::setenv("PATH", searched.c_str(), 1);
    }
    std::vector<std::uint8_t> user;
};

int run(const char* mode, const std::string& inputPath, const std::string& outputPath,
        const std::string& userPath) {
    const dos::Descriptor savedIn(::dup(STDIN_FILENO)), savedOut(::dup(STDOUT_FILENO));
    {
        const dos::Descriptor in(::open(inputPath.c_str(), O_RDONLY));
        const dos::Descriptor out(::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
        if (!savedIn || !savedOut || !in || !out)
            fuzz::fail("standard input and output cannot be redirected");
        ::dup2(in.get(), STDIN_FILENO);
        ::dup2(out.get(), STDOUT_FILENO);
    }
    std::string user = userPath;
    char* argv[] = {const_cast<char*>("tarnwick"), const_cast<char*>(mode), const_cast<char*>("-p"),
                    user.data(), nullptr};
    int code = checker::RunPipeMode(4, argv);
    ::dup2(savedIn.get(), STDIN_FILENO);
    ::dup2(savedOut.get(), STDOUT_FILENO);
    return code;
}

// The answers the protocol owes for the input: one for each empty or text line. A last line
// without its LF counts when something is left of it.
std::size_t answersOwed(std::string_view input) {
    std::size_t owed = 0;
    while (!input.empty()) {
        std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (end == std::string_view::npos && line.empty())
            break; // a lone CR after the last LF is no line
        if (line.empty() || std::string_view("*&@#+-~$!%").find(line[0]) == std::string_view::npos)
            ++owed;
    }
    return owed;
}

// Answers given: each ends with an empty line; the version line comes first.
std::size_t answersGiven(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        fuzz::fail("the output cannot be read back");
    std::size_t given = 0;
    int previous = '\n', c;
    bool first = true;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n') {
            if (first)
                first = false; // the version line
            else if (previous == '\n')
                ++given;
        }
        previous = c;
    }
    std::fclose(f);
    return given;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (size == 0)
        return 0;
    std::string input = fuzz::tempFile("input.txt");
    std::string output = fuzz::tempFile("output.txt");
    std::string user = fuzz::tempFile("USER.SPL");
    fuzz::writeFile(input, data + 1, size - 1);
    fuzz::writeFile(user, setup.user.data(), setup.user.size());
    bool pipe = (data[0] & 1) == 0;
    int code = run(pipe ? "-a" : "-l", input, output, user);
    if (pipe && code == 0) {
        std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
        std::size_t owed = answersOwed(text), given = answersGiven(output);
        if (owed != given) {
            std::fprintf(stderr, "answers owed %zu, given %zu\n", owed, given);
            fuzz::fail("a text line of the pipe protocol got no answer, or a command got one");
        }
    }
    return 0;
}
