#pragma once
// Joins the built-in spell check to the editor program: every edit window it builds is a
// spell-checking one, and a desktop file may hold such windows.

namespace shell {

// Called once at start-up, after the session hooks are in place.
void installSpellCheck();

} // namespace shell
