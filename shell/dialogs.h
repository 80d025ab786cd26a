#pragma once
// The editor's dialogs: the function installed as the editor's dialog hook, which shows every
// question, message and form the editor engine asks for, and the dialogs of the application
// (About, change directory, "Edit A File").

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Dialog;
class Group;
} // namespace ui

namespace shell {

// The window the dialogs run on, and its screen mode (bit 0x0100: 43/50 lines). The
// application sets them once built; until then every dialog answers cmCancel.
void setDialogHost(ui::Group* desktop, std::uint16_t (*screenMode)());

// The dialog function: shows what code asks for and returns the command that ended it.
std::uint16_t editorDialog(std::uint16_t code, void* argument);
// Makes editorDialog the editor's dialog hook.
void installEditorDialogs();

// Runs a dialog modally with data exchange: fills it from data when given, and data from it
// unless cancelled. A dialog that fails validation shows "Dialog is missing!" and gives cmCancel.
std::uint16_t execDialog(std::unique_ptr<ui::Dialog> dialog, void* data);
// As execDialog, without the message.
std::uint16_t execDialogQuiet(std::unique_ptr<ui::Dialog> dialog, void* data);

// The forms, built at the top row y (3 on 25 lines, 7 on 43/50 lines).
std::unique_ptr<ui::Dialog> makeFindDialog(int y);
std::unique_ptr<ui::Dialog> makeReplaceDialog(int y);
std::unique_ptr<ui::Dialog> makeJumpToDialog(int y);
std::unique_ptr<ui::Dialog> makeReformatDialog(int y);
std::unique_ptr<ui::Dialog> makeSettingDialog(int y, const std::string& title);
std::unique_ptr<ui::Dialog> makeTabSettingsDialog(int y);
// Centred on a desktop of the given size.
std::unique_ptr<ui::Dialog> makeAboutDialog(int desktopWidth, int desktopHeight);

// Message boxes: an error box with OK, an information box with OK.
void showError(const std::string& text);
void showInformation(const std::string& text);
// An error box with OK and Cancel; the answer.
std::uint16_t askOkCancel(const std::string& text);

// The application's own dialogs.
void runAboutBox();
void runChangeDirDialog();
// "Edit A File": the chosen name, or empty when cancelled.
std::string runOpenFileDialog();

constexpr const char* versionText = "v3.00b";

} // namespace shell
