// dictbuild: writes a main dictionary from word lists, or an empty (or pre-filled)
// supplemental dictionary of a given capacity.
//
//   dictbuild main OUTPUT --header TEXT [--frequent LIST]... LIST...
//   dictbuild supplemental OUTPUT --header TEXT --capacity BYTES [LIST]...
//
// A list is a text file with one word a line. Words that have no dictionary form (characters
// other than letters and the apostrophe, more than 32 characters, possessives) are skipped.
// Frequent words go into the resident block, which the engine keeps in memory.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/dictbuild/dict_writer.h"

namespace {

int Usage() {
    std::fputs("usage: dictbuild main OUTPUT --header TEXT [--frequent LIST]... LIST...\n"
               "       dictbuild supplemental OUTPUT --header TEXT --capacity BYTES [LIST]...\n",
               stderr);
    return 2;
}

bool ReadList(const char* path, std::vector<std::string>& words) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        std::fprintf(stderr, "dictbuild: cannot read %s: %s\n", path, std::strerror(errno));
        return false;
    }
    char line[512];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        std::size_t n = std::strlen(line);
        bool whole = n > 0 && line[n - 1] == '\n';
        std::string w = dictbuild::NormaliseWord(std::string_view(line, n));
        if (!whole) {
            // An over-long line: skip the rest of it along with the word.
            int c;
            while ((c = std::fgetc(f)) != EOF && c != '\n') {
            }
            if (n == sizeof line - 1)
                continue;
        }
        if (!w.empty())
            words.push_back(std::move(w));
    }
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok)
        std::fprintf(stderr, "dictbuild: error reading %s\n", path);
    return ok;
}

bool WriteImage(const char* path, const std::vector<std::uint8_t>& image) {
    std::string temp = std::string(path) + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f != nullptr && std::fwrite(image.data(), 1, image.size(), f) == image.size();
    if (f != nullptr && std::fclose(f) != 0)
        ok = false;
    if (ok && std::rename(temp.c_str(), path) != 0)
        ok = false;
    if (!ok) {
        std::fprintf(stderr, "dictbuild: cannot write %s: %s\n", path, std::strerror(errno));
        std::remove(temp.c_str());
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    std::string kind = argv[1];
    const char* output = argv[2];
    std::string header;
    std::uint32_t capacity = 0;
    bool haveCapacity = false;
    std::vector<std::string> words, frequent;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--header" || arg == "--frequent" || arg == "--capacity") && i + 1 >= argc)
            return Usage();
        if (arg == "--header") {
            header = argv[++i];
        } else if (arg == "--frequent") {
            if (!ReadList(argv[++i], frequent))
                return 1;
        } else if (arg == "--capacity") {
            const char* v = argv[++i];
            auto [end, ec] = std::from_chars(v, v + std::strlen(v), capacity);
            if (ec != std::errc() || *end != '\0') {
                std::fprintf(stderr, "dictbuild: bad capacity %s\n", v);
                return 2;
            }
            haveCapacity = true;
        } else if (!ReadList(argv[i], words)) {
            return 1;
        }
    }
    if (header.empty()) {
        std::fputs("dictbuild: --header is required\n", stderr);
        return 2;
    }
    std::vector<std::uint8_t> image;
    std::string error;
    if (kind == "main") {
        dictbuild::MainInput input;
        input.header = header;
        dictbuild::SortUnique(frequent);
        words.insert(words.end(), frequent.begin(), frequent.end());
        dictbuild::SortUnique(words);
        input.words = std::move(words);
        input.resident = std::move(frequent);
        if (!dictbuild::BuildMain(input, image, error)) {
            std::fprintf(stderr, "dictbuild: %s: %s\n", output, error.c_str());
            return 1;
        }
        std::printf("dictbuild: %s: %zu words, %zu resident, %zu bytes\n", output,
                    input.words.size(), input.resident.size(), image.size());
    } else if (kind == "supplemental") {
        if (!haveCapacity)
            return Usage();
        dictbuild::SortUnique(words);
        if (!dictbuild::BuildSupplemental(header, capacity, words, image, error)) {
            std::fprintf(stderr, "dictbuild: %s: %s\n", output, error.c_str());
            return 1;
        }
    } else {
        return Usage();
    }
    return WriteImage(output, image) ? 0 : 1;
}
