// The desktop file: windows written and read back in order, the clipboard taken away around a
// save, the screen mode, and damaged or hostile files, with real files in a fresh directory.

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/screen/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/commands.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "platform/ui/stream.h"
#include "platform/ui/window.h"
#include "shell/desktop_file.h"
#include "shell/shell_state.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::readFile;

// The clipboard's window only hides when asked to close, as the real one does.
class ClipboardWindow : public ui::Window {
public:
    ClipboardWindow()
        : ui::Window(ui::Rect(0, 0, 30, 8), "", 0) {
        hide();
    }
    void close() override { hide(); }
};

// The program around the desktop file: its messages are kept, and once asked for it has a
// clipboard window of its own, which a save must take away and build again.
class Host : public shell::DesktopHost {
public:
    explicit Host(std::unique_ptr<ui::Application>& application)
        : app(application) {}
    void desktopError(const char* text, const std::string& name) override {
        messages.push_back(ui::formatMessage(text, name));
    }
    void createClipboard() override {
        if (clipboardWanted && clipboard == nullptr)
            clipboard = app->desktop->insert(std::make_unique<ClipboardWindow>());
    }
    void disposeClipboard() override {
        if (clipboard != nullptr)
            app->desktop->destroy(clipboard);
        clipboard = nullptr;
    }
    std::unique_ptr<ui::Application>& app;
    std::vector<std::string> messages;
    bool clipboardWanted = false;
    ui::Window* clipboard = nullptr;
};

// A window that refuses to close, as a modified text whose save was cancelled.
class StubbornWindow : public ui::Window {
public:
    StubbornWindow()
        : ui::Window(ui::Rect(0, 0, 20, 6), "stubborn", 0) {}
    bool valid(std::uint16_t command) override {
        return command != ui::cmClose && ui::Window::valid(command);
    }
};

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        shell::ShellState& s = shell::shellState();
        s.desktopEnabled = true;
        s.config.desktopFileName = dir + "/QUIBREN.DSK";
        s.autoLoadCount = 0;
        s.savedScreenMode = ui::smCO80;
        start(80, 25);
    }
    void start(int cols, int rows) {
        host.clipboard = nullptr; // it goes with the application
        app.reset();
        dev = std::make_unique<screen::HeadlessDevice>(cols, rows);
        app = std::make_unique<ui::Application>(*dev);
        app->initViews();
    }
    ui::Window* addWindow(const std::string& title, ui::Rect r, std::int16_t number) {
        auto w = std::make_unique<ui::Window>(r, title, number);
        w->options |= ui::ofTileable;
        return app->desktop->insert(std::move(w));
    }
    // Titles of the desktop's windows, front to back, the clipboard's left out.
    std::vector<std::string> titles() {
        std::vector<std::string> t;
        for (ui::View* v : app->desktop->views())
            if (auto* w = dynamic_cast<ui::Window*>(v); w && w != host.clipboard)
                t.push_back(w->title);
        return t;
    }
    std::vector<std::uint8_t> threeWindowBytes() {
        addWindow("one", ui::Rect(0, 0, 40, 10), 1);
        addWindow("two", ui::Rect(5, 3, 60, 15), 2);
        addWindow("three", ui::Rect(10, 6, 70, 20), 3);
        ui::MemoryStream out;
        out.setRegistry(&app->streamRegistry());
        shell::writeDesktop(*app, out);
        EXPECT_TRUE(out.ok());
        return out.bytes();
    }
    // Reads bytes as a desktop into the application; the stream's status.
    int readBytes(const std::vector<std::uint8_t>& bytes) {
        ui::MemoryStream in(bytes);
        in.setRegistry(&app->streamRegistry());
        shell::readDesktop(*app, in);
        app->flushScreen(); // whatever came in must also draw
        return in.status();
    }
    test_support::TempDir temp;
    std::string dir = temp.path;
    std::unique_ptr<screen::HeadlessDevice> dev;
    std::unique_ptr<ui::Application> app;
    Host host{app};
    std::vector<std::string>& messages = host.messages;
};

TEST_F(DesktopTest, WindowsComeBackInTheirOrderAndPlaces) {
    addWindow("one", ui::Rect(0, 0, 40, 10), 1);
    addWindow("two", ui::Rect(5, 3, 60, 15), 2);
    addWindow("three", ui::Rect(10, 6, 70, 20), 3);
    std::vector<ui::Rect> bounds;
    for (ui::View* v : app->desktop->views())
        bounds.push_back(v->getBounds());
    shell::saveDesktop(*app, host);
    ASSERT_TRUE(messages.empty());

    start(80, 25);
    shell::loadDesktop(*app, host);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(titles(), (std::vector<std::string>{"three", "two", "one"}));
    std::vector<ui::Rect> after;
    for (ui::View* v : app->desktop->views())
        after.push_back(v->getBounds());
    EXPECT_EQ(after, bounds);
    EXPECT_EQ(shell::shellState().autoLoadCount, 4); // three windows and the end mark
    // No stray files beside the desktop file.
    EXPECT_THAT(test_support::entryNames(dir), testing::SizeIs(1));
}

TEST_F(DesktopTest, AnEmptyDesktopIsFourBytes) {
    shell::shellState().savedScreenMode = 0x0003;
    shell::saveDesktop(*app, host);
    EXPECT_EQ(readFile(shell::shellState().config.desktopFileName),
              std::string("\x03\x00\x00\x00", 4));
}

TEST_F(DesktopTest, TheClipboardIsNeverStoredAndIsNewAfterASave) {
    host.clipboardWanted = true;
    host.createClipboard();
    ASSERT_NE(host.clipboard, nullptr);
    host.clipboard->title = "first clipboard";
    addWindow("text", ui::Rect(0, 0, 40, 10), 1);

    shell::saveDesktop(*app, host);
    ASSERT_NE(host.clipboard, nullptr);
    EXPECT_EQ(host.clipboard->title, "");
    EXPECT_NE(app->desktop->indexOf(host.clipboard), -1);

    // Loading hides the clipboard window instead of closing it; only "text" comes back.
    shell::loadDesktop(*app, host);
    EXPECT_EQ(titles(), (std::vector<std::string>{"text"}));
    EXPECT_NE(app->desktop->indexOf(host.clipboard), -1);
    for (ui::View* v : app->desktop->views()) {
        if (auto* w = dynamic_cast<ui::Window*>(v)) {
            EXPECT_NE(w->title, "first clipboard");
        }
    }
}

TEST_F(DesktopTest, AFullHeightDesktopSwitchesTheScreen) {
    start(80, 50);
    app->setScreenMode(ui::smCO80); // 25 lines now
    shell::shellState().savedScreenMode = ui::smCO80 | ui::smFont8x8;
    shell::saveDesktop(*app, host);
    shell::loadDesktop(*app, host);
    EXPECT_TRUE(app->screenMode() & ui::smFont8x8);
    EXPECT_EQ(app->size.y, 50);
    // Read again on the full-height screen: it stays as it is.
    shell::loadDesktop(*app, host);
    EXPECT_TRUE(app->screenMode() & ui::smFont8x8);
}

TEST_F(DesktopTest, OffOrUnnamedOrMissingDoesNothing) {
    const std::string name = shell::shellState().config.desktopFileName;
    shell::shellState().desktopEnabled = false;
    shell::saveDesktop(*app, host);
    EXPECT_NE(access(name.c_str(), F_OK), 0);
    shell::shellState().desktopEnabled = true;
    shell::shellState().config.desktopFileName.clear();
    shell::saveDesktop(*app, host);
    shell::loadDesktop(*app, host);
    shell::shellState().config.desktopFileName = name;
    shell::loadDesktop(*app, host); // no file yet
    EXPECT_TRUE(messages.empty());
    EXPECT_THAT(test_support::entryNames(dir), testing::IsEmpty());
}

TEST_F(DesktopTest, AWindowThatWillNotCloseStopsTheLoad) {
    std::vector<std::uint8_t> bytes = threeWindowBytes();
    start(80, 25);
    app->desktop->insert(std::make_unique<StubbornWindow>());
    EXPECT_EQ(readBytes(bytes), ui::stOk);
    EXPECT_EQ(titles(), (std::vector<std::string>{"stubborn"}));
}

TEST_F(DesktopTest, AnUnregisteredTypeStopsReadingThereWithTheMessage) {
    std::vector<std::uint8_t> bytes = threeWindowBytes();
    // Keep the mode and the first window, then a type nobody registered.
    ui::MemoryStream one;
    one.setRegistry(&app->streamRegistry());
    one.putObject(app->desktop->first());
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 2);
    cut.insert(cut.end(), one.bytes().begin(), one.bytes().end());
    cut.push_back(0xE7);
    cut.push_back(0x03); // 999
    cut.insert(cut.end(), bytes.begin() + 2, bytes.end());
    std::ofstream(shell::shellState().config.desktopFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    start(80, 25);
    shell::loadDesktop(*app, host);
    EXPECT_EQ(messages, (std::vector<std::string>{shell::desktopReadErrorText}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"three"}));
}

TEST_F(DesktopTest, ADesktopFileThatCannotBeOpenedIsNamedInTheMessage) {
    const std::string name = shell::shellState().config.desktopFileName;
    std::ofstream(name, std::ios::binary) << std::string("\x03\x00\x00\x00", 4);
    ASSERT_EQ(chmod(name.c_str(), 0), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    // As an ordinary user, for whom a file without permissions cannot be opened.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        if (access(name.c_str(), R_OK) == 0)
            _exit(2);
        messages.clear();
        shell::loadDesktop(*app, host);
        bool said = messages.size() == 1 && messages[0] == "\x03"
                                                           "Could not open desktop file \r\r\x03" +
                                                               name;
        _exit(said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot become a user without access to the file";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the open error was not shown with the name";
}

TEST_F(DesktopTest, AnEmptyFileIsAReadError) {
    std::ofstream(shell::shellState().config.desktopFileName, std::ios::binary).flush();
    addWindow("kept", ui::Rect(0, 0, 40, 10), 1);
    shell::loadDesktop(*app, host);
    EXPECT_EQ(messages, (std::vector<std::string>{shell::desktopReadErrorText}));
}

TEST_F(DesktopTest, HostileFilesStopReadingAndNeverCrash) {
    std::vector<std::uint8_t> good = threeWindowBytes();
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    // From one byte on: an empty file is read from disk in its own test.
    for (std::size_t n = 1; n < good.size(); ++n)
        cases.push_back({"cut at " + std::to_string(n),
                         std::vector<std::uint8_t>(good.begin(), good.begin() + n)});
    // The window type again and again: nesting or a list that never ends.
    std::vector<std::uint8_t> endless = {0x03, 0x00};
    for (int i = 0; i < 4000; ++i) {
        endless.push_back(ui::streamWindow);
        endless.push_back(0);
    }
    cases.push_back({"endless windows", endless});
    std::vector<std::uint8_t> ones(good.size(), 0xFF);
    cases.push_back({"all bits set", ones});
    // Every byte past the mode word in turn set to extreme values.
    for (std::size_t at = 2; at < good.size(); ++at)
        for (std::uint8_t v :
             {std::uint8_t(0x00), std::uint8_t(0x7F), std::uint8_t(0x80), std::uint8_t(0xFF)}) {
            std::vector<std::uint8_t> b = good;
            b[at] = v;
            cases.push_back({"byte " + std::to_string(at) + " = " + std::to_string(v), b});
        }
    std::mt19937 random(1234);
    for (int i = 0; i < 200; ++i) {
        std::vector<std::uint8_t> b = good;
        for (int k = 0; k < 4; ++k)
            b[2 + random() % (b.size() - 2)] = static_cast<std::uint8_t>(random());
        cases.push_back({"random " + std::to_string(i), b});
    }
    int failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int status = readBytes(c.bytes);
        if (c.name.compare(0, 4, "cut ") == 0) {
            EXPECT_NE(status, ui::stOk);
        }
        failures += status != ui::stOk;
        // A damaged window may have lost its close box; clear the desktop by hand.
        while (app->desktop->count() > 1)
            app->desktop->destroy(app->desktop->first());
    }
    EXPECT_GT(failures, 0);
    // Whole again after all that.
    EXPECT_EQ(readBytes(good), ui::stOk);
    EXPECT_EQ(titles(), (std::vector<std::string>{"three", "two", "one"}));
}

TEST_F(DesktopTest, AFailedWriteKeepsThePreviousDesktopFile) {
    const std::string name = shell::shellState().config.desktopFileName;
    addWindow("old", ui::Rect(0, 0, 40, 10), 1);
    shell::saveDesktop(*app, host);
    std::string previous = readFile(name);
    ASSERT_FALSE(previous.empty());
    for (int i = 0; i < 30; ++i)
        addWindow(std::string(60, 'w'), ui::Rect(0, 0, 40, 10), 2);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Files may grow to 64 bytes only, so the bigger desktop cannot be written.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        messages.clear();
        shell::saveDesktop(*app, host);
        bool said = messages.size() == 1 &&
                    messages[0] == ui::formatMessage(shell::desktopCreateErrorText, name);
        _exit(said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the create error was not shown";
    EXPECT_EQ(readFile(name), previous);
    EXPECT_THAT(test_support::entryNames(dir), testing::SizeIs(1));
}

} // namespace
