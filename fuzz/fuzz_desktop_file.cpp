// Desktop files from outside: the bytes are read as the desktop of a headless editor
// application (screen mode, then windows), drawn, written out again and read back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_streams.h"
#include "editor/file_text_editor.h"
#include "fuzz/fuzz_common.h"
#include "platform/screen/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/control_types.h"
#include "platform/ui/desktop.h"
#include "platform/ui/stream.h"
#include "shell/desktop_file.h"

namespace {

// Views that do not close when asked (a bare view, a window without a close box) stay on the
// desktop through the next read; each run starts from an empty desktop so that runs stay
// independent and small.
void clear(ui::Application& app) {
    ui::View* background = app.desktop->last();
    for (ui::View* v : app.desktop->views())
        if (v != background)
            app.desktop->destroy(v);
}

struct Desktop {
    Desktop()
        : device(80, 25)
        , app(device) {
        app.initViews();
        ui::registerControlTypes(app.streamRegistry());
        editor::registerEditorStreamTypes(app.streamRegistry());
    }
    screen::HeadlessDevice device;
    ui::Application app;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Desktop d;
    clear(d.app);
    ui::MemoryStream in(std::vector<std::uint8_t>(data, data + size));
    in.setRegistry(&d.app.streamRegistry());
    if (!shell::readDesktop(d.app, in))
        return 0;
    d.app.redrawAll();
    d.app.flushScreen();

    // What was read, written as a desktop, reads back without error.
    ui::MemoryStream out;
    out.setRegistry(&d.app.streamRegistry());
    shell::writeDesktop(d.app, out);
    if (!out.ok())
        return 0;
    ui::MemoryStream again(out.bytes());
    again.setRegistry(&d.app.streamRegistry());
    if (shell::readDesktop(d.app, again) && !again.ok())
        fuzz::fail("a desktop just written does not read back");
    d.app.flushScreen();
    return 0;
}
