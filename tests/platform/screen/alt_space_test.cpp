#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/screen/input_decoder.h"
#include "platform/screen/keys.h"
#include "tests/platform/screen/decoder_events.h"

namespace screen {
namespace {

// Every way a terminal reports Alt+Space gives the one word the menu bar knows, never a space
// that an editor would type.
TEST(AltSpace, EveryTerminalFormGivesItsOwnWord) {
    struct Case {
        const char* bytes;
        bool kitty;
        std::uint8_t shift;
        const char* what;
    };
    const Case cases[] = {
        {"\x1b ", false, kbAltShift, "ESC and a space"},
        {"\x1b[27;3;32~", false, kbAltShift, "modifyOtherKeys"},
        {"\x1b[32;3u", false, kbAltShift, "CSI u"},
        {"\x1b[32;3u", true, kbAltShift, "kitty"},
        {"\x1b[32;7u", true, kbAltShift | kbCtrlShift, "kitty, Ctrl+Alt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputDecoder d;
        if (c.kitty)
            d.feed("\x1b[?31u\x1b[?62;c", 0);
        const auto keys = keysOf(d, c.bytes, 1000);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].keyWord, kbAltSpace) << std::hex << keys[0].keyWord;
        EXPECT_EQ(keys[0].ch, 0);
        EXPECT_EQ(keys[0].shiftState, c.shift);
    }
}

TEST(AltSpace, ALoneEscThenASpaceStayTwoKeys) {
    InputDecoder d;
    auto keys = keysOf(d, "\x1b", 1000);
    EXPECT_TRUE(keys.empty()) << "the Esc waits for what may follow";
    keys = keysOf(d, "", 5000); // the wait is over
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].keyWord, kbEsc);
    keys = keysOf(d, " ", 5001);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].keyWord, kbSpace);

    // A pasted ESC and space are text, not the key.
    keys = keysOf(d, "\x1b[200~\x1b \x1b[201~", 6000);
    EXPECT_TRUE(keys.empty());
}

TEST(AltSpace, HasAName) {
    char buf[16];
    EXPECT_STREQ(keyName(kbAltSpace, buf, sizeof buf), "Alt+Space");
}

} // namespace
} // namespace screen
