// Saves that fail half way (a file size limit standing for a full disk, a directory that takes
// no new file) keep the old text on disk and the new one in the editor, still modified.

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/file_text_editor.h"
#include "editor/text/dialog_hook.h"
#include "editor/text_file.h"
#include "platform/dos/dos.h"
#include "platform/screen/headless.h"
#include "platform/ui/desktop.h"
#include "shell/config_block.h"
#include "shell/editor_application.h"
#include "shell/shell_state.h"
#include "tests/support/editor_globals.h"
#include "tests/support/file_fixture.h"

namespace {

std::uint16_t lastDialog = 0xFFFF;

class FailedSave : public test_support::FileFixture {
public:
    void SetUp() override {
        FileFixture::SetUp();
        ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
        shell::ShellState& st = shell::shellState();
        st = shell::ShellState();
        st.settingsPath = dir + "/QUIBREN.CFG";
        ASSERT_TRUE(shell::prepareSettingsFile(st.settingsPath));
        shell::applyConfig(shell::ConfigBlock());
    }
    void TearDown() override { app.reset(); }

    // Runs body in a child with writes limited to limit bytes (0: no limit) and, with
    // readOnlyDir, the directory closed to new files. Root passes every permission check, so
    // there the child becomes "nobody" first and the files become its own. Returns the child's
    // exit status.
    int inChild(rlim_t limit, bool readOnlyDir, int (*body)(FailedSave&)) {
        pid_t child = ::fork();
        if (child == 0) {
            if (readOnlyDir) {
                if (::geteuid() == 0) {
                    const passwd* nobody = ::getpwnam("nobody");
                    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
                    const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
                    if (!test_support::changeTreeOwner(dir, uid, gid) || ::setgid(gid) != 0 ||
                        ::setuid(uid) != 0)
                        ::_exit(100);
                }
                if (::chmod(dir.c_str(), 0555) != 0)
                    ::_exit(101);
            }
            std::signal(SIGXFSZ, SIG_IGN);
            if (limit > 0) {
                struct rlimit r = {limit, limit};
                if (::setrlimit(RLIMIT_FSIZE, &r) != 0)
                    ::_exit(102);
            }
            ::_exit(body(*this));
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    // Every question the editor asks is answered OK, and the last one noted.
    test_support::ScopedDialogHook okToAll{[](std::uint16_t code, void*) -> std::uint16_t {
        lastDialog = code;
        return editor::cmOK;
    }};
    screen::HeadlessDevice device{80, 25};
    std::unique_ptr<shell::EditorApplication> app;
};

// Where no new file can be made beside it, the file is written over in place; a failure half
// way must still leave its old contents.
TEST_F(FailedSave, InPlaceWriteFailingHalfWayKeepsTheOldFile) {
    const std::string old = "the old text\r\n" + std::string(200, 'o');
    put("notes.txt", old);
    const int status = inChild(100, true, [](FailedSave& t) {
        return static_cast<int>(
            editor::saveTextFile(t.at("notes.txt"), std::string(4000, 'n'), "", true));
    });
    EXPECT_EQ(status, static_cast<int>(editor::SaveResult::WriteFailed));
    EXPECT_EQ(get("notes.txt"), old);
    EXPECT_FALSE(exists("notes.BAK"));
}

// The same directory with room enough: the save works in place, shorter or longer.
TEST_F(FailedSave, InPlaceWriteSucceedsShorterAndLonger) {
    put("a.txt", "a longer old text\r\n");
    put("b.txt", "short\r\n");
    const int status = inChild(0, true, [](FailedSave& t) {
        const bool ok =
            editor::saveTextFile(t.at("a.txt"), "new", "\r\n", true) == editor::SaveResult::Saved &&
            editor::saveTextFile(t.at("b.txt"), "much longer ", "text\r\n", true) ==
                editor::SaveResult::Saved;
        return ok ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(get("a.txt"), "new\r\n");
    EXPECT_EQ(get("b.txt"), "much longer text\r\n");
}

// Through the editor: the failure is reported, the text stays and stays modified, and the file
// and its backup are as before.
TEST_F(FailedSave, EditorKeepsTheTextAndItsModifiedMark) {
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        put("big.txt", "version one\r\n");
        put("big.BAK", "version zero\r\n");
        app = std::make_unique<shell::EditorApplication>(device,
                                                         std::vector<std::string>{at("big.txt")});
        app->pump();
        std::string words;
        while (words.size() < 3000)
            words += "word ";
        device.pushText(words);
        app->pump();
        const int status = inChild(1000, readOnly, [](FailedSave& t) {
            editor::TextEditWindow* w = nullptr;
            t.app->desktop->forEach([&](ui::View* v) {
                auto* e = dynamic_cast<editor::TextEditWindow*>(v);
                if (e != nullptr && e != t.app->clipboardWindow)
                    w = e;
            });
            if (w == nullptr)
                return 10;
            lastDialog = 0xFFFF;
            const bool saved = w->editor->save();
            if (saved)
                return 11;
            if (!w->editor->modified || w->editor->textLength < 3000 + 13)
                return 12;
            return lastDialog == editor::dlgWriteFailed ? 0 : 13;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(get("big.txt"), "version one\r\n");
        EXPECT_EQ(get("big.BAK"), "version zero\r\n");
        app.reset();
        test_support::makeTreeWritable(dir);
        (void)test_support::changeTreeOwner(dir, 0, 0);
    }
}

// The editor ignores SIGXFSZ for itself; a program it runs starts with the default, so that a
// size limit acts on it as on any program.
TEST_F(FailedSave, ProgramsRunFromTheEditorDoNotInheritTheIgnoredSizeSignal) {
    const int status = inChild(0, false, [](FailedSave& t) {
        const std::string out = t.at("sigign");
        const char* const argv[] = {"sh", "-c",        "grep SigIgn /proc/self/status > \"$1\"",
                                    "sh", out.c_str(), nullptr};
        std::uint16_t result = 0;
        return dos::runProgram("/bin/sh", argv, result) == 0 && result == 0 ? 0 : 1;
    });
    ASSERT_EQ(status, 0);
    const std::string line = get("sigign");
    ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
    const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
    EXPECT_EQ(mask & (1ull << (SIGXFSZ - 1)), 0u) << line;
}

} // namespace
