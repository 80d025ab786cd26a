#pragma once
// Plugs the desktop file, the program runner, the system files, the screen modes and the two
// small views into the editor application's session hooks.

namespace shell {

void installSessionHooks();

} // namespace shell
