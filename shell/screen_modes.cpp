/*
 * Creates, replaces and drops the two gadget views, and redraws the screen around mode changes.
 * The application owns the views; the shared SessionViews record holds plain pointers to them,
 * null while they do not exist. Idle work updates the views through those pointers. A line switch
 * destroys them, changes the mode and builds them again from the new size.
 */
#include "shell/screen_modes.h"

#include <memory>

#include "platform/screen/device.h"
#include "platform/ui/application.h"
#include "platform/ui/commands.h"
#include "shell/session_views.h"
#include "shell/shell_state.h"

namespace shell {

SessionViews& sessionViews() {
    static SessionViews views;
    return views;
}

void destroySessionViews(ui::Application& app) {
    SessionViews& v = sessionViews();
    // A view the application no longer holds is not destroyed again; its pointer is just dropped
    // below.
    if (v.freeMemory != nullptr && app.indexOf(v.freeMemory) >= 0)
        app.destroy(v.freeMemory);
    if (v.clock != nullptr && app.indexOf(v.clock) >= 0)
        app.destroy(v.clock);
    v = SessionViews{};
}

void createSessionViews(ui::Application& app) {
    destroySessionViews(app);
    const int w = app.size.x;
    const int h = app.size.y;
    SessionViews& v = sessionViews();
    auto memory = std::make_unique<FreeMemoryView>(freeMemoryBounds(w, h));
    // They keep to the right and bottom edges when the terminal changes size.
    memory->growMode = ui::gfGrowLoX | ui::gfGrowHiX | ui::gfGrowLoY | ui::gfGrowHiY;
    v.freeMemory = app.insert(std::move(memory));
    auto clock = std::make_unique<ClockView>(clockBounds(w, h));
    clock->growMode = ui::gfGrowLoX | ui::gfGrowHiX;
    v.clock = app.insert(std::move(clock));
    // The clock has no text until its first update, which also draws it.
    v.clock->update();
    v.freeMemory->drawView();
}

void updateSessionViews() {
    SessionViews& v = sessionViews();
    if (v.clock != nullptr)
        v.clock->update();
    if (v.freeMemory != nullptr)
        v.freeMemory->update();
}

void toggleScreenLines(ui::Application& app) {
    if (!app.canShowManyLines())
        return;
    destroySessionViews(app);
    app.setScreenMode(static_cast<std::uint16_t>(app.screenMode() ^ ui::smFont8x8));
    // Read back from the application, so the saved mode is the one it reports, not the one asked
    // for.
    shellState().savedScreenMode = app.screenMode();
    createSessionViews(app);
}

void showUserScreen(ui::Application& app) {
    if (!app.device().showUserScreen())
        app.putEvent(ui::Event::command(ui::cmQuit));
    app.redrawAll();
}

void refreshDisplay(ui::Application& app) {
    app.redrawAll();
}

} // namespace shell
