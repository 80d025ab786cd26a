// View: the application's command set, which enables and disables commands everywhere.
#include "platform/ui/view.h"
#include "platform/ui/view_internal.h"

namespace ui {

// With no application hooks set, every command counts as enabled, in line with the full set
// getCommands returns then.
bool View::commandEnabled(std::uint16_t command) {
    detail::AppHooks* hooks = detail::appHooks();
    return !hooks || hooks->commands().has(command);
}

namespace {
// Stores the new set before the notification, so commandsChanged already sees it; an equal set
// causes no notification at all.
void changeCommands(const CommandSet& next) {
    detail::AppHooks* hooks = detail::appHooks();
    if (!hooks || hooks->commands() == next)
        return;
    hooks->commands() = next;
    hooks->commandsChanged();
}
} // namespace

void View::enableCommand(std::uint16_t command) {
    // A command that is already enabled is left alone, so commandsChanged runs only on a real
    // change.
    if (detail::AppHooks* hooks = detail::appHooks(); hooks && !hooks->commands().has(command)) {
        hooks->commands().enable(command);
        hooks->commandsChanged();
    }
}

void View::disableCommand(std::uint16_t command) {
    if (detail::AppHooks* hooks = detail::appHooks(); hooks && hooks->commands().has(command)) {
        hooks->commands().disable(command);
        hooks->commandsChanged();
    }
}

// Edits a copy and installs it in one go, so a whole group of commands costs at most one
// notification.
void View::enableCommands(const CommandSet& commands) {
    CommandSet next = getCommands();
    next.enable(commands);
    changeCommands(next);
}

void View::disableCommands(const CommandSet& commands) {
    CommandSet next = getCommands();
    next.disable(commands);
    changeCommands(next);
}

CommandSet View::getCommands() {
    detail::AppHooks* hooks = detail::appHooks();
    return hooks ? hooks->commands() : CommandSet::all();
}

void View::setCommands(const CommandSet& commands) {
    changeCommands(commands);
}

} // namespace ui
