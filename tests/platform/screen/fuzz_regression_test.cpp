// Inputs the fuzzer found: over-long CSI sequences gave different keys depending on where the
// terminal's reads ended. Read whole, the decoder broke a sequence off at a parameter byte after
// its intermediates, and took a long parameter list ending in '$' as rxvt's Shift key; read in
// pieces, it dropped those bytes and that key. Whichever way the bytes come, the keys must be
// the same.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/screen/input_decoder.h"

namespace screen {
namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(QUIBREN_SOURCE_DIR) + "/tests/platform/screen/data/" + name,
                     std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

// Key words and mouse cells of every event, with the timers run out at the end.
std::vector<std::string> eventsOf(InputDecoder& d, std::uint64_t now) {
    std::vector<std::string> out;
    for (std::uint64_t t : {now, now + 100}) {
        for (Event e = d.next(t); e.kind != EventKind::Nothing; e = d.next(t)) {
            if (e.kind == EventKind::KeyDown)
                out.push_back("key " + std::to_string(e.key.keyWord) + "/" +
                              std::to_string(e.key.shiftState));
            else if (e.kind == EventKind::Mouse)
                out.push_back("mouse " + std::to_string(e.mouse.row) + "," +
                              std::to_string(e.mouse.col));
        }
    }
    return out;
}

std::vector<std::string> whole(const std::string& bytes) {
    InputDecoder d;
    d.feed(bytes, 1000);
    return eventsOf(d, 1000);
}

std::vector<std::string> byteByByte(const std::string& bytes) {
    InputDecoder d;
    for (char c : bytes)
        d.feed(std::string(1, c), 1000);
    return eventsOf(d, 1000);
}

std::vector<std::string> typed(const std::string& text) {
    InputDecoder d;
    d.feed(text, 1000);
    return eventsOf(d, 1000);
}

TEST(DecoderFuzzRegression, FoundInputsGiveTheSameKeysHoweverTheyAreRead) {
    for (const char* name :
         {"long_csi_params_after_intermediates.bin", "long_csi_before_dollar.bin"}) {
        std::string bytes = fixture(name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(whole(bytes), byteByByte(bytes)) << name;
    }
}

TEST(DecoderFuzzRegression, OverLongSequencesAreDroppedAlikeAndTheTextAfterThemKept) {
    const std::string slashes(70, '/'), semicolons(70, ';');
    struct Case {
        std::string bytes;
        std::string after; // what must come through as typed text
    } cases[] = {
        // Parameter bytes after the intermediates break the sequence off and are text.
        {"\x1b[<" + slashes + "5758", "5758"},
        // No rxvt Shift key from a sequence far too long to be one; the '$' goes with it.
        {"\x1b[2" + semicolons + "$17", "17"},
        // A final byte ends an over-long sequence and goes with it.
        {"\x1b[2" + semicolons + "$~ab", "ab"},
        {"\x1b[" + semicolons + "Axy", "xy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(whole(c.bytes), typed(c.after)) << c.after;
        EXPECT_EQ(byteByByte(c.bytes), typed(c.after)) << c.after;
    }
}

} // namespace
} // namespace screen
