#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/file_text_editor.h"
#include "platform/screen/headless.h"
#include "platform/screen/keys.h"
#include "platform/ui/desktop.h"
#include "shell/commands.h"
#include "shell/config_block.h"
#include "shell/dialogs.h"
#include "shell/editor_application.h"
#include "shell/emergency_save.h"
#include "shell/shell_state.h"
#include "tests/support/file_fixture.h"
#include "tests/support/scoped_variable.h"

namespace {

class Rescue : public test_support::FileFixture {
protected:
    void SetUp() override {
        FileFixture::SetUp();
        ASSERT_EQ(::mkdir(at("start").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(at("home").c_str(), 0700), 0);
        ::setenv("HOME", at("home").c_str(), 1); // back as it was when the test ends
        shell::ShellState& st = shell::shellState();
        st = shell::ShellState();
        st.settingsPath = at("QUIBREN.CFG");
        st.startupDirectory = at("start");
        ASSERT_TRUE(shell::prepareSettingsFile(st.settingsPath));
        shell::applyConfig(shell::ConfigBlock());
        shell::installEditorDialogs();
        shell::prepareRescue(st.settingsPath, st.startupDirectory);
    }
    void TearDown() override {
        if (app)
            shell::takeSnapshot(*app->desktop); // forget the editors before they go
        app.reset();
    }

    unsigned modeOf(const std::string& name) {
        struct stat st;
        return ::stat(at(name).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    void start(std::vector<std::string> args) {
        app = std::make_unique<shell::EditorApplication>(device, args);
        ASSERT_FALSE(app->configWriteFailed());
        app->pump();
    }
    // Types text into the active window.
    void type(const std::string& text) {
        device.pushText(text);
        app->pump();
    }
    editor::TextEditWindow* window(int i) {
        int n = 0;
        editor::TextEditWindow* found = nullptr;
        app->desktop->forEach([&](ui::View* v) {
            auto* w = dynamic_cast<editor::TextEditWindow*>(v);
            if (w != nullptr && w != app->clipboardWindow && n++ == i)
                found = w;
        });
        return found;
    }

    test_support::ScopedVariable keptHome{"HOME"};
    screen::HeadlessDevice device{80, 25};
    std::unique_ptr<shell::EditorApplication> app;
};

TEST(RescueName, ExtensionReplacedAndNumbered) {
    struct Case {
        const char* path;
        int n;
        const char* name;
    };
    const Case cases[] = {
        {"/d/report.txt", 0, "/d/report.SAV"}, {"/d/report.txt", 3, "/d/report-3.SAV"},
        {"/d/README", 0, "/d/README.SAV"},     {"/d.x/notes", 0, "/d.x/notes.SAV"},
        {"/d/.profile", 0, "/d/.profile.SAV"}, {"/d/a.b.c", 0, "/d/a.b.SAV"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::rescueNameOf(c.path, c.n), c.name) << c.path;
    EXPECT_EQ(shell::rescueNameOf("/" + std::string(600, 'x'), 0), "");
}

// Only modified texts are written, byte for byte as the editor holds them, as new files that
// only the owner can read; an existing rescue file is never replaced.
TEST_F(Rescue, ModifiedTextsWrittenBesideTheirFiles) {
    put("report.txt", "old\r\n");
    put("same.txt", "kept\r\n");
    put("report.SAV", "someone else's");
    start({at("report.txt"), at("same.txt")});
    editor::TextEditWindow* report = window(1); // the first opened is behind the second
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->editor->fileName, at("report.txt"));
    report->select();
    app->pump();
    type("NEW ");
    ASSERT_TRUE(report->editor->modified);

    shell::takeSnapshot(*app->desktop);
    EXPECT_EQ(shell::writeRescueFiles(), 0);
    EXPECT_EQ(get("report.SAV"), "someone else's");
    EXPECT_EQ(get("report-1.SAV"), "NEW old\r\n");
    EXPECT_EQ(modeOf("report-1.SAV"), 0600u);
    EXPECT_FALSE(exists("same.SAV"));
    EXPECT_EQ(get("report.txt"), "old\r\n");
    EXPECT_TRUE(report->editor->modified);
    EXPECT_EQ(shell::lastRescuedNames(), std::vector<std::string>{at("report-1.SAV")});

    // Written once: a second pass (a second signal) adds nothing.
    EXPECT_EQ(shell::writeRescueFiles(), 0);
    EXPECT_FALSE(exists("report-2.SAV"));

    // The next start hears of the files still there, once.
    EXPECT_EQ(get("RESCUE.LST"), at("report-1.SAV") + "\n");
    EXPECT_EQ(shell::takeRescueNotice(at("QUIBREN.CFG")),
              std::vector<std::string>{at("report-1.SAV")});
    EXPECT_FALSE(exists("RESCUE.LST"));
    EXPECT_TRUE(shell::takeRescueNotice(at("QUIBREN.CFG")).empty());
}

TEST_F(Rescue, UntitledAndUnwritableDirectoryGoToTheStartupDirectory) {
    start({at("gone/notes.txt")}); // a new text in a directory that does not exist
    type("lost dir");
    app->openEditWindow("", true);
    app->pump();
    type("no name");
    shell::takeSnapshot(*app->desktop);
    EXPECT_EQ(shell::writeRescueFiles(), 0);
    EXPECT_EQ(get("start/notes.SAV"), "lost dir");
    EXPECT_EQ(get("start/UNTITLED.SAV"), "no name");
    EXPECT_EQ(shell::takeRescueNotice(at("QUIBREN.CFG")).size(), 2u);
}

// A read-only directory, for a user who cannot get round it (root can, so a child becomes
// "nobody" there): the text goes to the start-up directory and the read-only one stays empty.
TEST_F(Rescue, ReadOnlyDirectorySendsTheTextToTheStartupDirectory) {
    ASSERT_EQ(::mkdir(at("ro").c_str(), 0755), 0);
    put("ro/notes.txt", "old");
    start({at("ro/notes.txt")});
    type("new ");
    shell::takeSnapshot(*app->desktop);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
            const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
            if (::chown(dir.c_str(), uid, gid) != 0 || ::chown(at("ro").c_str(), uid, gid) != 0 ||
                ::chown(at("start").c_str(), uid, gid) != 0 || ::setgid(gid) != 0 ||
                ::setuid(uid) != 0)
                ::_exit(100);
        }
        if (::chmod(at("ro").c_str(), 0555) != 0)
            ::_exit(101);
        ::_exit(shell::writeRescueFiles());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(get("start/notes.SAV"), "new old");
    EXPECT_FALSE(exists("ro/notes.SAV"));
    (void)::chmod(at("ro").c_str(), 0755);
}

TEST_F(Rescue, NeitherBesideTheFileNorInTheStartupDirectoryGoesHome) {
    shell::prepareRescue(at("QUIBREN.CFG"), at("no/such/dir"));
    start({at("gone/far.txt")});
    type("at home");
    shell::takeSnapshot(*app->desktop);
    EXPECT_EQ(shell::writeRescueFiles(), 0);
    EXPECT_EQ(get("home/far.SAV"), "at home");
}

// After the quit questions nothing is rescued: the texts left modified were dropped by choice.
TEST_F(Rescue, ForgottenSnapshotWritesNothing) {
    start({at("f.txt")});
    type("dropped");
    shell::takeSnapshot(*app->desktop);
    shell::forgetSnapshot();
    EXPECT_EQ(shell::writeRescueFiles(), 0);
    EXPECT_FALSE(exists("f.SAV"));
}

// The fatal path writes what the snapshot holds, from a real signal handler: the change made
// after the last snapshot (the event that crashed) is not in it.
TEST_F(Rescue, FatalSignalWritesTheLastSnapshot) {
    put("crash.txt", "text\r\n");
    start({at("crash.txt")});
    type("whole ");
    shell::takeSnapshot(*app->desktop);
    type("half");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct sigaction sa {};
        sa.sa_handler = [](int sig) {
            (void)shell::writeRescueFiles();
            ::_exit(sig);
        };
        sigaction(SIGSEGV, &sa, nullptr);
        std::raise(SIGSEGV);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), SIGSEGV);
    EXPECT_EQ(get("crash.SAV"), "whole text\r\n");
}

// A text saved or closed since the last snapshot is not rescued.
TEST_F(Rescue, SavedTextIsForgotten) {
    put("a.txt", "a");
    start({at("a.txt")});
    type("b");
    shell::takeSnapshot(*app->desktop);
    ASSERT_TRUE(window(0)->editor->saveFile());
    shell::takeSnapshot(*app->desktop);
    EXPECT_EQ(shell::writeRescueFiles(), 0);
    EXPECT_FALSE(exists("a.SAV"));
}

TEST_F(Rescue, TerminateThroughTheDeviceRescuesFirst) {
    put("t.txt", "t");
    start({at("t.txt")});
    type("x");
    screen::HeadlessDevice under{80, 25};
    int told = 0;
    shell::RescueDevice wrapped(
        under, [this]() -> ui::Group* { return app->desktop; }, [&](int sig) { told = sig; });
    under.pushTerminate(SIGHUP);
    screen::Event e = wrapped.poll(0);
    EXPECT_EQ(e.kind, screen::EventKind::Terminate);
    EXPECT_EQ(told, SIGHUP);
    EXPECT_EQ(get("t.SAV"), "xt");
}

// A text that can be written nowhere: SIGTERM is left to the ordinary quit, which asks; a
// hangup, with nobody to ask, still ends the program.
TEST_F(Rescue, TerminateWithATextWrittenNowhereIsLeftToTheQuit) {
    ::setenv("HOME", at("no/such/home").c_str(), 1);
    shell::prepareRescue(at("QUIBREN.CFG"), at("no/such/dir"));
    start({at("gone/t.txt")});
    type("x");
    screen::HeadlessDevice under{80, 25};
    int told = 0;
    shell::RescueDevice wrapped(
        under, [this]() -> ui::Group* { return app->desktop; }, [&](int sig) { told = sig; });
    under.pushTerminate(SIGTERM);
    EXPECT_EQ(wrapped.poll(0).kind, screen::EventKind::Terminate);
    EXPECT_EQ(told, 0);
    under.pushTerminate(SIGHUP);
    EXPECT_EQ(wrapped.poll(0).kind, screen::EventKind::Terminate);
    EXPECT_EQ(told, SIGHUP);
}

TEST_F(Rescue, NoticeNamesTheFilesAndTheAboutBoxStillComes) {
    start({});
    bool seen = false;
    app->atInputEnd([&] {
        std::string all = device.screenUtf8();
        seen = all.find(at("n.SAV")) != std::string::npos &&
               all.find("Unsaved texts of the last run were kept in:") != std::string::npos;
        device.pushKey(screen::kbEnter);
    });
    shell::showRescueNotice({at("n.SAV")});
    EXPECT_TRUE(seen);
    ui::Event next;
    app->getEvent(next);
    EXPECT_EQ(next.what, ui::evCommand);
    EXPECT_EQ(next.message.command, shell::cmAbout);
}

} // namespace
