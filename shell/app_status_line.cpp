/*
 * Turns the tables behind statusLineDefs() into the framework's status definitions, passed to the
 * base constructor, and swallows mouse presses other than the left button alone before the base
 * class sees them.
 */
#include "shell/app_status_line.h"

#include "platform/ui/event.h"
#include "shell/menu_tables.h"

namespace shell {

namespace {

std::vector<ui::StatusDef> definitions() {
    std::vector<ui::StatusDef> defs;
    for (const StatusDefEntry& entry : statusLineDefs()) {
        ui::StatusDef d;
        d.min = entry.minContext;
        d.max = entry.maxContext;
        for (const StatusItemEntry& item : entry.items)
            d.items.push_back(ui::StatusItem{item.text, item.keyCode, item.command});
        defs.push_back(std::move(d));
    }
    return defs;
}

} // namespace

AppStatusLine::AppStatusLine(const ui::Rect& bounds)
    : ui::StatusLine(bounds, definitions()) {}

std::string AppStatusLine::hint(std::uint16_t context) const {
    return hintFor(context);
}

void AppStatusLine::handleEvent(ui::Event& event) {
    // An exact comparison, not a bit test: left and right held together are dropped too. Setting
    // evNothing marks the event as used up.
    if (event.what == ui::evMouseDown && event.mouse.buttons != ui::mbLeftButton) {
        event.what = ui::evNothing;
        return;
    }
    ui::StatusLine::handleEvent(event);
}

std::unique_ptr<ui::StatusLine> makeAppStatusLine(const ui::Rect& bounds) {
    return std::make_unique<AppStatusLine>(bounds);
}

} // namespace shell
