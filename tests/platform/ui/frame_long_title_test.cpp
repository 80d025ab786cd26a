#include <string>

#include <gtest/gtest.h>

#include "platform/ui/window.h"
#include "tests/platform/ui/core_harness.h"

namespace {

using coretest::TestApp;
using screen::HeadlessDevice;
using ui::Rect;

// A window that, like an edit window, cuts its title to what it is asked for.
class PathWindow : public ui::Window {
public:
    using ui::Window::Window;
    std::string getTitle(int maxSize) const override {
        std::string t = ui::Window::getTitle(80);
        if (static_cast<int>(t.size()) > maxSize)
            t.resize(static_cast<std::size_t>(std::max(maxSize, 0)));
        return t;
    }
};

// The same with a note beside the title, as an edit window has its kind of text.
class NotedWindow : public PathWindow {
public:
    using PathWindow::PathWindow;
    std::string frameNote() const override { return "UTF-8"; }
};

// The top row of a zoomable window of the given width, between its corners.
std::string topRow(int width, const char* title, bool noted = false) {
    HeadlessDevice dev;
    TestApp app(dev);
    if (noted)
        app.desktop->insert(std::make_unique<NotedWindow>(Rect(0, 0, width, 6), title, 0));
    else
        app.desktop->insert(std::make_unique<PathWindow>(Rect(0, 0, width, 6), title, 0));
    app.pump();
    return coretest::cut(app.row(1), 1, width - 2);
}

TEST(FrameLongTitle, ATitleThatDoesNotFitKeepsItsEnd) {
    const char* path = "/home/ann/letters/2026/to-the-council.txt"; // 41 characters
    struct Case {
        int width; // the title has width - 12 columns beside a zoom icon
        const char* title;
        const char* shown;
        const char* what;
    };
    const Case cases[] = {
        {60, path, " /home/ann/letters/2026/to-the-council.txt ", "room to spare: whole"},
        {53, path, " /home/ann/letters/2026/to-the-council.txt ", "exactly the room: whole"},
        {52, path, " ...e/ann/letters/2026/to-the-council.txt ", "one short: the start goes"},
        {30, path, " ...the-council.txt ", "narrow: the file name stays"},
        {16, path, " ...t ", "four columns: dots and one"},
        {15, path, " /ho ", "too few for the dots: the start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string row = topRow(c.width, c.title);
        EXPECT_NE(row.find(c.shown), std::string::npos) << row;
    }
}

// A title is a file's name: UTF-8 shows as it is, centred by its columns, not its bytes.
TEST(FrameLongTitle, AUtf8TitleIsShownAsItIsAndCentredByItsColumns) {
    HeadlessDevice dev;
    TestApp app(dev);
    app.desktop->insert(std::make_unique<PathWindow>(
        Rect(0, 0, 30, 6), "\xE6\xBC\xA2\xE5\xAD\x97 r\xC3\xA9sum\xC3\xA9", 0));
    app.pump();
    const std::string top = dev.rowUtf8(1);
    // 13 columns in a frame of 30: the title starts at column 8.
    EXPECT_NE(top.find("\xE2\x95\x90 \xE6\xBC\xA2\xE5\xAD\x97 r\xC3\xA9sum\xC3\xA9 \xE2\x95\x90"),
              std::string::npos)
        << top;
    EXPECT_EQ(dev.charAt(1, 8), ' ');
    EXPECT_EQ(dev.charAt(1, 7), 0xCD);
}

TEST(FrameLongTitle, ANoteStandsBeforeTheZoomIconWhileTheTitleKeepsSixteenCharacters) {
    const char* path = "/home/ann/letters/2026/to-the-council.txt";
    struct Case {
        int width;
        const char* shown;
        const char* what;
    };
    const Case cases[] = {
        {70, " /home/ann/letters/2026/to-the-council.txt \xCD UTF-8 \xCD[", "room for both"},
        {50, " ...rs/2026/to-the-council.txt \xCD UTF-8 \xCD[", "the title gives way"},
        {37, " ...e-council.txt \xCD UTF-8 \xCD[", "sixteen left to the title"},
        {36, " ...26/to-the-council.txt [", "fewer: no note"},
        {20, " ...l.txt [", "narrow: the title alone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string row = topRow(c.width, path, true);
        EXPECT_NE(row.find(c.shown), std::string::npos) << row;
    }
}

} // namespace
