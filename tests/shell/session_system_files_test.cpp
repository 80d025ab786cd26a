// Closing all windows and opening the start-up files, with real files in a fresh home.

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/screen/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/commands.h"
#include "platform/ui/desktop.h"
#include "platform/ui/window.h"
#include "shell/system_files.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

// A window that may refuse to close, as a modified text whose save the user cancelled.
class TextWindow : public ui::Window {
public:
    // The tileable option is set so that the window takes part when the desktop is tiled; the
    // tiling check below looks at these windows.
    TextWindow(const ui::Rect& r, const std::string& name, bool keep)
        : ui::Window(r, name, 0)
        , refuse(keep) {
        options |= ui::ofTileable;
    }
    // Only the close command is refused, and only when asked for; every other question goes to the
    // base class, which may still say no.
    bool valid(std::uint16_t command) override {
        return !(command == ui::cmClose && refuse) && ui::Window::valid(command);
    }
    bool refuse;
};

// Each test gets its own home directory, with HOME pointing there, and an application on a
// headless 80 by 25 screen. HOME can be changed in SetUp because savedHome, a member, has been
// constructed by then.
class SystemFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(home.empty());
        setenv("HOME", home.c_str(), 1);
        app = std::make_unique<ui::Application>(dev);
        app->initViews();
    }
    void TearDown() override { app.reset(); }
    // Views that are not windows, such as the background, are skipped by the cast. The order is
    // that of the desktop's view list.
    std::vector<std::string> titles() {
        std::vector<std::string> t;
        for (ui::View* v : app->desktop->views())
            if (auto* w = dynamic_cast<ui::Window*>(v))
                t.push_back(w->title);
        return t;
    }
    // Takes the place of the editor: it notes the name and inserts a window that agrees to close.
    // The lambda captures the fixture, so it must not outlive the test.
    std::function<void(const std::string&)> opener() {
        return [this](const std::string& name) {
            opened.push_back(name);
            app->desktop->insert(std::make_unique<TextWindow>(ui::Rect(0, 0, 30, 8), name, false));
        };
    }
    // Declared before app, which is built on it, so that the device is destroyed after the
    // application.
    screen::HeadlessDevice dev{80, 25};
    std::unique_ptr<ui::Application> app;
    test_support::TempDir temp;
    std::string home = temp.path;
    test_support::ScopedVariable savedHome{"HOME"};
    std::vector<std::string> opened;
};

// The two names under home come first. Without HOME they are dropped altogether, not built from an
// empty prefix, which would give "/.profile".
TEST_F(SystemFilesTest, TheTableFollowsHome) {
    std::vector<std::string> names = shell::systemFileNames();
    EXPECT_EQ(names, (std::vector<std::string>{home + "/.profile", home + "/.bashrc",
                                               "/etc/profile", "/etc/environment"}));
    unsetenv("HOME");
    EXPECT_EQ(shell::systemFileNames(),
              (std::vector<std::string>{"/etc/profile", "/etc/environment"}));
}

TEST_F(SystemFilesTest, OnlyTheFilesThatExistOpenInTableOrder) {
    // Written in the opposite order to the table, so a result in order of creation would fail.
    std::ofstream(home + "/.bashrc") << "alias l=ls\n";
    std::ofstream(home + "/.profile") << "PATH=$PATH\n";
    shell::openSystemFiles(opener());
    std::vector<std::string> expected = {home + "/.profile", home + "/.bashrc"};
    // The system's own files differ from machine to machine, so the expected list is built from
    // those that are present.
    for (const char* f : {"/etc/profile", "/etc/environment"})
        if (access(f, F_OK) == 0)
            expected.push_back(f);
    EXPECT_EQ(opened, expected);
}

// The name exists, so a test for existence alone would open it. Other files may still open, which
// is why only this one name is ruled out.
TEST_F(SystemFilesTest, ADirectoryInPlaceOfAFileIsNotOpened) {
    ASSERT_EQ(mkdir((home + "/.profile").c_str(), 0700), 0);
    shell::openSystemFiles(opener());
    for (const std::string& n : opened)
        EXPECT_NE(n, home + "/.profile");
}

// One window refuses to close and one agrees, so afterwards the first must still be there once,
// the second not at all, and the start-up file must have joined them.
TEST_F(SystemFilesTest, TheCommandClosesWhatMayCloseAndTilesTheRest) {
    std::ofstream(home + "/.profile") << "x\n";
    app->desktop->insert(std::make_unique<TextWindow>(ui::Rect(0, 0, 20, 6), "kept", true));
    app->desktop->insert(std::make_unique<TextWindow>(ui::Rect(2, 2, 20, 6), "closed", false));
    shell::systemFilesCommand(*app->desktop, opener());
    std::vector<std::string> t = titles();
    // At least the refusing window and .profile; files under /etc may add more.
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(std::count(t.begin(), t.end(), "kept"), 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), "closed"), 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), home + "/.profile"), 1);
    // Tiled: side by side over the whole desktop, none overlapping.
    std::vector<ui::Rect> bounds;
    for (ui::View* v : app->desktop->views())
        if (dynamic_cast<ui::Window*>(v))
            bounds.push_back(v->getBounds());
    // Two rectangles are apart when one ends at or before the start of the other on either axis.
    // The end is exclusive, so columns 0 to 40 and 40 to 80 touch without overlapping.
    for (std::size_t i = 0; i < bounds.size(); ++i)
        for (std::size_t j = i + 1; j < bounds.size(); ++j)
            EXPECT_TRUE(bounds[i].b.x <= bounds[j].a.x || bounds[j].b.x <= bounds[i].a.x ||
                        bounds[i].b.y <= bounds[j].a.y || bounds[j].b.y <= bounds[i].a.y);
}

// The refusing window sits between two that close, so the walk has to go on past a refusal and
// also survive removing views on the way.
TEST_F(SystemFilesTest, ClearDesktopLeavesOnlyTheWindowsThatRefused) {
    app->desktop->insert(std::make_unique<TextWindow>(ui::Rect(0, 0, 20, 6), "a", false));
    app->desktop->insert(std::make_unique<TextWindow>(ui::Rect(0, 0, 20, 6), "b", true));
    app->desktop->insert(std::make_unique<TextWindow>(ui::Rect(0, 0, 20, 6), "c", false));
    shell::closeAllWindows(*app->desktop);
    EXPECT_EQ(titles(), (std::vector<std::string>{"b"}));
    // The background is a view of the desktop too, and must not be swept away with the windows.
    EXPECT_NE(app->desktop->background, nullptr);
}

// A path that does not exist has to give a plain false as well.
TEST(RemoteDrive, LocalAndMissingPathsAreNotRemote) {
    EXPECT_FALSE(shell::isRemoteDrive("/tmp"));
    EXPECT_FALSE(shell::isRemoteDrive("/no/such/place"));
}

} // namespace
