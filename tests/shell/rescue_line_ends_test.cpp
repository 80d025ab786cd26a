#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/file_text_editor.h"
#include "platform/screen/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "shell/emergency_save.h"
#include "tests/support/temp_dir.h"

namespace {

// A rescue file holds the text the way its save would have written it: LF alone for a file
// that had LF line ends, the text's own bytes for a file with CR LF.
TEST(RescueLineEnds, RescueFileKeepsTheLineEndsOfItsFile) {
    test_support::TempDir temp;
    const std::string dir = temp.path;
    ASSERT_FALSE(dir.empty());
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    };
    auto get = [&](const std::string& name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    put("unix.txt", "one\ntwo\n");
    put("dos.txt", "one\r\ntwo\r\n");
    shell::prepareRescue(dir + "/QUIBREN.CFG", dir);

    screen::HeadlessDevice device{80, 25};
    {
        ui::Application app(device);
        app.initViews();
        for (const char* name : {"unix.txt", "dos.txt"}) {
            auto* w = app.desktop->insert(std::make_unique<editor::TextEditWindow>(
                ui::Rect(0, 0, 80, 23), dir + "/" + name, 0));
            w->editor->setSelection(5, 5, false); // the start of line two
            w->editor->insertText("new\r\n");
            ASSERT_TRUE(w->editor->modified);
        }
        shell::takeSnapshot(*app.desktop);
        EXPECT_EQ(shell::writeRescueFiles(), 0);
        EXPECT_EQ(get("unix.SAV"), "one\nnew\ntwo\n");
        EXPECT_EQ(get("dos.SAV"), "one\r\nnew\r\ntwo\r\n");
        app.desktop->forEach([](ui::View* v) {
            if (auto* w = dynamic_cast<editor::TextEditWindow*>(v))
                w->editor->modified = false;
        });
        shell::takeSnapshot(*app.desktop); // the slots let go of the editors before they go
    }
}

} // namespace
