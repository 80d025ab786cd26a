#include "shell/desktop_file.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "editor/text/editor_core.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_names.h"
#include "platform/dos/file_replace.h"
#include "platform/ui/application.h"
#include "platform/ui/commands.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "platform/ui/stream.h"
#include "platform/ui/window.h"
#include "shell/screen_modes.h"
#include "shell/shell_state.h"
#include "shell/system_files.h"

namespace shell {

namespace {

constexpr std::size_t desktopBufferSize = 1024; // for reading

const std::string& desktopName() {
    return shellState().config.desktopFileName;
}

bool desktopInUse() {
    return shellState().desktopEnabled && !desktopName().empty();
}

// A desktop file that is there but cannot be read has had its own box. At start-up it still
// counts as the desktop the user asked for: the About box, queued only when nothing was opened,
// would otherwise stand modal in front of the empty desktop the user is left with, and swallow
// the keys meant for it (Alt+X among them).
void noteDesktopAttempt() {
    if (shellState().autoLoadCount == 0)
        shellState().autoLoadCount = 1;
}

} // namespace

void DesktopHost::desktopError(const char* text, const std::string& name) {
    // The name goes in as the box's argument: a long path then keeps its end in view.
    (void)ui::MessageBox(text, name, ui::mfError | ui::mfOKButton);
}

bool readDesktop(ui::Application& app, ui::Stream& in) {
    ui::Desktop* desktop = app.desktop;
    if (desktop == nullptr || !desktop->valid(ui::cmClose))
        return false;
    closeAllWindows(*desktop);
    std::uint16_t mode = in.read16();
    if (!in.ok())
        return true;
    shellState().savedScreenMode = mode;
    // Only a switch that changes something: a full-height desktop read on a full-height
    // screen stays as it is.
    if ((mode & ui::smFont8x8) && !(app.screenMode() & ui::smFont8x8))
        toggleScreenLines(app);
    for (;;) {
        std::unique_ptr<ui::Streamable> object = in.getObject();
        if (!in.ok())
            break;
        ++shellState().autoLoadCount;
        if (!object)
            break; // the end mark
        auto* view = dynamic_cast<ui::View*>(object.get());
        if (view == nullptr) {
            in.error(ui::stGetError, object->streamType()); // only views sit on a desktop
            break;
        }
        object.release();
        std::unique_ptr<ui::View> checked = app.validView(std::unique_ptr<ui::View>(view));
        if (checked)
            desktop->insertBefore(std::move(checked), desktop->last());
    }
    return true;
}

void writeDesktop(ui::Application& app, ui::Stream& out) {
    out.write16(shellState().savedScreenMode);
    if (ui::Desktop* desktop = app.desktop) {
        ui::View* bottom = desktop->last();
        for (ui::View* v : desktop->views()) {
            // A view of a class that is never stored (type 0) has no stored form; it is left
            // out rather than spoil the whole file.
            if (v != bottom && v->streamType() != 0)
                out.putObject(v);
        }
    }
    out.putObject(nullptr);
}

void loadDesktop(ui::Application& app, DesktopHost& host) {
    if (!desktopInUse() || !dos::isRegularFile(desktopName()))
        return;
    const std::string name = desktopName();
    ui::BufStream in(name.c_str(), 0x3D00, desktopBufferSize);
    in.setRegistry(&app.streamRegistry());
    if (app.lowMemory()) {
        app.outOfMemory();
    } else if (!in.ok()) {
        noteDesktopAttempt();
        host.desktopError(desktopOpenErrorText, name);
    } else {
        readDesktop(app, in);
        if (!in.ok()) {
            noteDesktopAttempt();
            host.desktopError(desktopReadErrorText, std::string());
        }
    }
    in.close();
}

void saveDesktop(ui::Application& app, DesktopHost& host) {
    if (!desktopInUse())
        return;
    // Memory is looked at first, so that a save that cannot happen leaves the old file alone.
    if (app.lowMemory())
        return;
    const std::string name = desktopName();
    // A file that could not be made at all is no message, as a failed create was none.
    if (dos::checkReplaceable(name.c_str(), dos::BackupRule::None) != 0)
        return;
    ui::MemoryStream out;
    out.setRegistry(&app.streamRegistry());
    host.disposeClipboard();
    writeDesktop(app, out);
    host.createClipboard();
    const std::vector<std::uint8_t>& bytes = out.bytes();
    dos::NewContents contents;
    contents.first = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The old desktop file stays as it was unless the new one is whole.
    if (out.ok() && dos::replaceFile(name.c_str(), contents, dos::BackupRule::None) == 0)
        return;
    host.desktopError(desktopCreateErrorText, name);
}

} // namespace shell
