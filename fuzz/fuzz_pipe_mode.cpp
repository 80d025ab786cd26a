// Lines from an editor through tarnwick's pipe protocol (-a) and list mode (-l): the input
// becomes standard input of one run of the mode, with small real dictionaries found along PATH
// and a fresh user dictionary that the run's additions go to. The answers go to
// /dev/null; what matters is that every line gets through.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "checker/pipe_mode.h"
#include "fuzz/fuzz_common.h"
#include "tools/dictbuild/dict_writer.h"

namespace {

std::vector<std::string> normalised(std::vector<std::string> raw) {
    std::vector<std::string> words;
    for (const std::string& r : raw)
        if (std::string w = dictbuild::NormaliseWord(r); !w.empty())
            words.push_back(w);
    dictbuild::SortUnique(words);
    return words;
}

void writeMain(const std::string& name, std::vector<std::string> words,
               std::vector<std::string> resident) {
    dictbuild::MainInput input;
    input.header = "LEXIKOTE fuzz dictionary, ORBEN WORDCRAFT CO";
    input.words = normalised(words);
    input.resident = normalised(resident);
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

int run(const char* mode, const std::string& inputPath, const std::string& userPath) {
    int savedIn = ::dup(STDIN_FILENO), savedOut = ::dup(STDOUT_FILENO);
    int in = ::open(inputPath.c_str(), O_RDONLY);
    int out = ::open("/dev/null", O_WRONLY);
    if (savedIn < 0 || savedOut < 0 || in < 0 || out < 0)
        fuzz::fail("standard input and output cannot be redirected");
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::close(in);
    ::close(out);
    std::string user = userPath;
    char* argv[] = {const_cast<char*>("tarnwick"), const_cast<char*>(mode), const_cast<char*>("-p"),
                    user.data(), nullptr};
    int code = checker::RunPipeMode(4, argv);
    ::dup2(savedIn, STDIN_FILENO);
    ::dup2(savedOut, STDOUT_FILENO);
    ::close(savedIn);
    ::close(savedOut);
    return code;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (size == 0)
        return 0;
    std::string input = fuzz::tempFile("input.txt");
    std::string user = fuzz::tempFile("USER.SPL");
    fuzz::writeFile(input, data + 1, size - 1);
    fuzz::writeFile(user, setup.user.data(), setup.user.size());
    (void)run((data[0] & 1) != 0 ? "-l" : "-a", input, user);
    return 0;
}
