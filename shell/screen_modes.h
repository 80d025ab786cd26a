#pragma once
// The editor's screen: the clock and free-memory views placed for the present screen size,
// the switch between 25 lines and the terminal's full height, the user screen (the terminal
// as it was before the program started) and the redraw of everything.

namespace ui {
class Application;
}

namespace shell {

class ClockView;
class FreeMemoryView;

// The two views while they exist; none before createSessionViews and during a line switch.
struct SessionViews {
    ClockView* clock = nullptr;
    FreeMemoryView* freeMemory = nullptr;
};
SessionViews& sessionViews();

// Builds both views for the application's present size, in front of the menu bar and the
// status line (a view already there is replaced).
void createSessionViews(ui::Application& app);
void destroySessionViews(ui::Application& app);
// Idle work: the views redraw when what they show has changed.
void updateSessionViews();

// Switches between 25 lines and the terminal's full height when the terminal has room for
// 43/50 lines (else nothing happens); the views are built again for the new size and the new
// mode word is kept as the saved screen mode.
void toggleScreenLines(ui::Application& app);

// Shows the user screen until a key is pressed; that key does nothing in the editor. A request
// to end the program that comes meanwhile is passed on as the quit command.
void showUserScreen(ui::Application& app);

// Forgets what the terminal is believed to show and draws every cell again.
void refreshDisplay(ui::Application& app);

} // namespace shell
