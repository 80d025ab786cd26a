/*
 * Drives help windows through a harness: keys, commands and checks are queued as a script, and
 * h.exec then shows the window and plays them in order. The checks look at the screen cells as
 * well as at the viewer's topic, selected reference and scroll position. The fixture compiles its
 * help file with the real compiler first, while the scrolling test encodes its topic in memory.
 * The queued lambdas capture by reference, so what they use must live until exec returns.
 */
#include "platform/ui/help_window.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/screen/keys.h"
#include "platform/ui/scroll_bar.h"
#include "tests/platform/ui/control_harness.h"
#include "tests/support/spawn.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace screen;

// Topic numbers follow this order: Editing is 0, Save 1, Keys 2. The columns used below are
// counted in the first topic's text as shown, without braces and targets.
const char* const source = ".topic Editing=2700\n"
                           "Type to insert text. See {Saving:Save} and {the keys:Keys}.\n"
                           ".topic Save=80\n"
                           "F2 saves the file.\n"
                           ".topic Keys\n"
                           " F1  Help\n"
                           " F2  Save\n"
                           "\n"
                           "{Back:Editing}\n";

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        std::ofstream(dir / "h.txt") << source;
        const test_support::ProgramRun run =
            test_support::spawnAndWait({std::string(QUIBREN_BIN_DIR) + "/helpc",
                                        (dir / "h.txt").string(), (dir / "H.HLP").string()});
        // A fatal failure here keeps the test body from running, so no window is opened on a help
        // file that was not built.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(help.load((dir / "H.HLP").string()), ui::HelpError::None);
    }

    // The window's text rows, trimmed, as the screen shows them.
    std::string shown(uitest::Harness& h, ui::HelpWindow& w, int line) {
        // The frame takes one cell on each side, so a window 50 wide shows 48 columns of text,
        // starting one row and one column inside its bounds.
        ui::Rect r = w.getBounds();
        std::string text = h.text(r.a.x + 1, r.a.y + 1 + line, r.width() - 2);
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
        // empty string.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    test_support::TempDir temp;
    fs::path dir = temp.path;
    ui::HelpFile help;
};

TEST_F(HelpWindowTest, CrossReferencesAreChosenWithTabOrTheMouseAndFollowed) {
    uitest::Harness h;
    ui::HelpWindow w(help, 2700);
    h.check([&] {
        EXPECT_EQ(shown(h, w, 0), "Type to insert text. See Saving and the keys.");
        // "Type to insert text. See " is 25 characters, so "Saving" covers columns 25 to 30, and "
        // and " puts "the keys" at 36.
        ui::Point at = w.viewer()->makeGlobal({0, 0});
        EXPECT_EQ(h.attr(at.x, at.y), 0x30);      // text
        EXPECT_EQ(h.attr(at.x + 25, at.y), 0x1E); // "Saving", the selected reference
        EXPECT_EQ(h.attr(at.x + 36, at.y), 0x3E); // "the keys"
    });
    h.key(kbTab);
    h.check([&] { EXPECT_EQ(w.viewer()->selectedRef(), 1); });
    h.key(kbEnter);
    h.check([&] {
        EXPECT_EQ(w.viewer()->topicShown(), std::optional<std::size_t>(2));
        EXPECT_EQ(shown(h, w, 0), " F1  Help");
        EXPECT_EQ(shown(h, w, 3), "Back");
    });
    h.key(kbShiftTab); // wraps round to the only reference
    h.key(kbEnter);
    h.check([&] {
        EXPECT_EQ(w.viewer()->topicShown(), std::optional<std::size_t>(0));
        // Worked out inside the step, because the viewer's place on the screen is needed; column
        // 27 is the third letter of "Saving".
        ui::Point at = w.viewer()->makeGlobal({27, 0});
        h.click(at.x, at.y); // inside "Saving"
    });
    h.check([&] { EXPECT_EQ(shown(h, w, 0), "F2 saves the file."); });
    h.command(ui::cmZoom);
    h.check([&] { EXPECT_EQ(w.getBounds(), ui::Rect(0, 0, 80, 25)); });
    h.key(kbF5); // and back
    h.check([&] { EXPECT_EQ(w.getBounds().width(), 50); });
    h.key(kbEsc);
    EXPECT_EQ(h.exec(w), ui::cmCancel);
    // Shows that the script was played to its end; checks left in the queue would otherwise pass
    // unnoticed.
    EXPECT_TRUE(h.scriptDone());
}

TEST_F(HelpWindowTest, AContextWithoutATopicShowsANotice) {
    uitest::Harness h;
    ui::HelpWindow w(help, 9999);
    h.check([&] { EXPECT_EQ(shown(h, w, 0), "No help available in this context."); });
    h.key(kbEsc);
    EXPECT_EQ(h.exec(w), ui::cmCancel);
}

TEST_F(HelpWindowTest, ADamagedHelpFileIsRefusedBeforeAWindowIsBuilt) {
    std::string bytes;
    {
        std::ifstream in(dir / "H.HLP", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Cut before the next line alters the bytes, so that the missing half is the one thing wrong
    // with this file.
    std::ofstream(dir / "CUT.HLP", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // One bit changes and the length stays, so the file is complete and must be called corrupt,
    // not truncated.
    bytes[bytes.size() - 3] ^= 0x10;
    std::ofstream(dir / "BAD.HLP", std::ios::binary) << bytes;
    ui::HelpFile file;
    EXPECT_EQ(file.load((dir / "CUT.HLP").string()), ui::HelpError::Truncated);
    EXPECT_STREQ(ui::helpErrorText(ui::HelpError::Truncated), "The help file is incomplete.");
    EXPECT_EQ(file.load((dir / "BAD.HLP").string()), ui::HelpError::Corrupt);
    EXPECT_EQ(file.topicCount(), 0u);
}

} // namespace

namespace {

TEST(HelpWindow, LongTopicsScrollByKeyAndFollowTheirScrollBar) {
    ui::HelpTopic topic;
    // Paragraphs that do not wrap give one line each: 40 lines in 16 rows, so the view can scroll
    // down by 40 - 16 = 24 at most. A page moves 15, keeping one line in sight.
    for (int i = 0; i < 40; ++i)
        topic.paragraphs.push_back({false, " line " + std::to_string(i)});
    std::vector<std::uint8_t> bytes = ui::encodeHelpFile({topic}, {{5, 0}});
    ui::HelpFile file;
    ASSERT_EQ(file.parse(bytes.data(), bytes.size()), ui::HelpError::None);
    uitest::Harness h;
    ui::HelpWindow w(file, 5); // 16 text rows
    ui::HelpViewer& v = *w.viewer();
    h.key(screen::kbPgDn);
    h.check([&] { EXPECT_EQ(v.delta.y, 15); });
    h.key(screen::kbDown);
    h.check([&] { EXPECT_EQ(v.delta.y, 16); });
    h.key(screen::kbEnd);
    h.check([&] {
        EXPECT_EQ(v.delta.y, 24); // the last line at the bottom, no further
        ui::Rect r = w.getBounds();
        std::string last = h.text(r.a.x + 1, r.a.y + 16, 10);
        EXPECT_EQ(last, " line 39  ");
    });
    // The static_cast holds because the predicate accepts nothing but scroll bars; when none
    // matches, the null pointer is caught by the assertion below.
    auto* bar = static_cast<ui::ScrollBar*>(w.firstThat([](ui::View* view) {
        auto* b = dynamic_cast<ui::ScrollBar*>(view);
        return b != nullptr && b->vertical();
    }));
    ASSERT_NE(bar, nullptr);
    h.check([&] { EXPECT_EQ(bar->value, 24); });
    h.check([&] {
        bar->setValue(3); // as a click on the bar would
        EXPECT_EQ(v.delta.y, 3);
    });
    h.key(screen::kbHome);
    h.check([&] { EXPECT_EQ(v.delta.y, 0); });
    // The wheel, over the text or over its scroll bar (placed once the window is shown).
    h.check([&] {
        // The view is at the top again after Home, so two turns of 3 give 6, and a turn back over
        // the bar gives 3. The inner checks use v alone, since text and onBar end with this step.
        const ui::Point text = v.makeGlobal(ui::Point{5, 5});
        const ui::Point onBar = bar->makeGlobal(ui::Point{0, 3});
        h.wheel(text.x, text.y, 3);
        h.wheel(text.x, text.y, 3);
        h.check([&] { EXPECT_EQ(v.delta.y, 6); });
        h.wheel(onBar.x, onBar.y, -3);
        h.check([&] { EXPECT_EQ(v.delta.y, 3); });
    });
    h.key(screen::kbEsc);
    h.exec(w);
}

} // namespace
