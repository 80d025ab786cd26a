/*
 * Builds the editor's dialogs and message boxes, and turns the numeric dialog requests of the
 * editing code into boxes, returning the command that closed them. A builder places the controls
 * and hands over an owned dialog; runOnDesktop validates it, passes the caller's record in, runs
 * it and fetches the record back unless it was cancelled. Plain messages go through showBox,
 * showBoxIn or showWholeBox to the framework's message boxes. The desktop and the screen mode
 * function given to setDialogHost are shared state: without a desktop, boxes and dialogs are not
 * shown and answer cmCancel. The order in which a builder inserts controls matters, since it fixes
 * both the layout of the data record and the first focus.
 */
#include "shell/dialogs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "editor/text/dialog_hook.h"
#include "editor/text_file.h"
#include "platform/screen/device.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/cluster.h"
#include "platform/ui/commands.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/history_button.h"
#include "platform/ui/input_line.h"
#include "platform/ui/label.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_text.h"
#include "platform/ui/status_line.h"
#include "platform/ui/text_lines.h"
#include "platform/unicode/unicode.h"
#include "shell/commands.h"
#include "shell/settings_rules.h"

namespace shell {

namespace {

// Borrowed, not owned. Null means there is nowhere to show anything, so the functions that open a
// box or dialog test it first.
ui::Group* dialogDesktop = nullptr;
// A function rather than a stored mode, so that each request is placed for the mode in force at
// that moment.
std::uint16_t (*currentScreenMode)() = nullptr;

// The dialog takes ownership of the view. The returned pointer is only for linking other controls
// to it and is good no longer than the dialog itself.
template <class T> T* add(ui::Dialog& d, std::unique_ptr<T> view, std::uint16_t helpCtx = 0) {
    view->helpCtx = helpCtx;
    return d.insert(std::move(view));
}

ui::InputLine* addInput(ui::Dialog& d, ui::Rect r, std::size_t max, std::uint16_t helpCtx) {
    return add(d, std::make_unique<ui::InputLine>(r, max), helpCtx);
}

// The id picks the list of earlier entries. The search text of Find and Replace shares 10; the
// other input lines have 11 to 14, and the four margin settings share 13 because they share one
// dialog.
void addHistory(ui::Dialog& d, ui::Rect r, ui::InputLine* link, std::uint16_t id) {
    add(d, std::make_unique<ui::HistoryButton>(r, link, id));
}

// The help topic follows from the command: anything other than cmCancel gets the OK button's
// topic, so a button with another meaning needs its own add call.
void addButton(ui::Dialog& d, ui::Rect r, const char* title, std::uint16_t command,
               std::uint8_t flags) {
    add(d, std::make_unique<ui::Button>(r, title, command, flags),
        command == cmCancel ? hcCancelButton : hcOkButton);
}

// OK goes in before Cancel and is the default button. Titles are passed in because the dialogs
// mark different hot keys, or none.
void addOkCancel(ui::Dialog& d, ui::Rect ok, const char* okTitle, ui::Rect cancel,
                 const char* cancelTitle) {
    addButton(d, ok, okTitle, cmOK, ui::bfDefault);
    addButton(d, cancel, cancelTitle, cmCancel, ui::bfNormal);
}

// The first selectable control in insertion order takes the focus.
void focusFirst(ui::Dialog& d) {
    std::vector<ui::View*> views = d.views(); // front first: the last inserted first
    // Walking the list backwards gives insertion order. In Jump To that is the caption, the number
    // field, its history button, OK and Cancel, so the number field is reached before the buttons.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (((*it)->options & ui::ofSelectable) != 0) {
            (*it)->select();
            return;
        }
}

} // namespace

// Keeps both pointers without taking ownership, so the desktop must outlive its use here or be
// taken back with a null. A null screenMode is allowed and counts as mode 0.
void setDialogHost(ui::Group* desktop, std::uint16_t (*screenMode)()) {
    dialogDesktop = desktop;
    currentScreenMode = screenMode;
}

// y is the top row, chosen by the caller for the screen mode. The record is the search text of up
// to 80 characters, then the check box bits; the caller's structure must have the same order.
std::unique_ptr<ui::Dialog> makeFindDialog(int y) {
    auto d = std::make_unique<ui::Dialog>(ui::Rect(21, y, 58, y + 11), "Find");
    ui::InputLine* text = addInput(*d, ui::Rect(3, 3, 32, 4), 80, hcFindText);
    add(*d, std::make_unique<ui::Label>(ui::Rect(2, 2, 15, 3), "~T~ext to find", text));
    addHistory(*d, ui::Rect(32, 3, 35, 4), text, 10);
    add(*d,
        std::make_unique<ui::CheckBoxes>(
            ui::Rect(3, 5, 35, 7),
            std::vector<std::string>{"~C~ase sensitive", "~W~hole words only"}),
        hcFindOptions);
    addOkCancel(*d, ui::Rect(7, 8, 17, 10), "O~K~", ui::Rect(20, 8, 30, 10), "Cancel");
    focusFirst(*d);
    return d;
}

// The record is the find text, the new text and the check box bits, in that order. The first two
// options match those of Find in wording and position.
std::unique_ptr<ui::Dialog> makeReplaceDialog(int y) {
    auto d = std::make_unique<ui::Dialog>(ui::Rect(20, y, 60, y + 16), "Replace");
    // The labels go in before the lines they name, so the data record starts with the find
    // text all the same: labels carry no data.
    auto findLine = std::make_unique<ui::InputLine>(ui::Rect(3, 3, 34, 4), 80);
    // The label takes the raw pointer before the line is moved into the dialog. Moving the
    // unique_ptr changes the owner but not the object's address, so the link stays good.
    add(*d, std::make_unique<ui::Label>(ui::Rect(2, 2, 15, 3), "~T~ext to find", findLine.get()));
    ui::InputLine* find = add(*d, std::move(findLine), hcFindText);
    addHistory(*d, ui::Rect(34, 3, 37, 4), find, 10);
    auto newLine = std::make_unique<ui::InputLine>(ui::Rect(3, 6, 34, 7), 80);
    add(*d, std::make_unique<ui::Label>(ui::Rect(2, 5, 12, 6), "~N~ew text", newLine.get()));
    ui::InputLine* replacement = add(*d, std::move(newLine), hcNewText);
    addHistory(*d, ui::Rect(34, 6, 37, 7), replacement, 11);
    add(*d,
        std::make_unique<ui::CheckBoxes>(
            ui::Rect(3, 8, 37, 12),
            std::vector<std::string>{"~C~ase sensitive", "~W~hole words only",
                                     "~P~rompt on replace", "~R~eplace all"}),
        hcReplaceOptions);
    addOkCancel(*d, ui::Rect(8, 13, 18, 15), "O~K~", ui::Rect(22, 13, 32, 15), "Cancel");
    focusFirst(*d);
    return d;
}

// The field takes 4 characters, so 9999 is the highest line number that can be typed.
std::unique_ptr<ui::Dialog> makeJumpToDialog(int y) {
    auto d = std::make_unique<ui::Dialog>(ui::Rect(27, y, 53, y + 8), "Jump To");
    add(*d, std::make_unique<ui::StaticText>(ui::Rect(3, 2, 15, 3), "Line Number:"));
    ui::InputLine* line = addInput(*d, ui::Rect(15, 2, 21, 3), 4, hcLineNumber);
    addHistory(*d, ui::Rect(21, 2, 24, 3), line, 12);
    addOkCancel(*d, ui::Rect(2, 5, 12, 7), "~O~K", ui::Rect(14, 5, 24, 7), "~C~ancel");
    focusFirst(*d);
    return d;
}

// The radio buttons are the only control with a choice to hand back, so the record is just that
// choice: the current line first, the entire document second.
std::unique_ptr<ui::Dialog> makeReformatDialog(int y) {
    auto d = std::make_unique<ui::Dialog>(ui::Rect(24, y, 56, y + 11), "Reformat Document");
    add(*d,
        std::make_unique<ui::StaticText>(ui::Rect(2, 2, 30, 3), "Please select where to begin"));
    add(*d, std::make_unique<ui::StaticText>(ui::Rect(3, 3, 29, 4), "reformatting the document:"));
    add(*d,
        std::make_unique<ui::RadioButtons>(
            ui::Rect(5, 5, 26, 7), std::vector<std::string>{"Current Line", "Entire Document"}),
        hcReformatChoice);
    addOkCancel(*d, ui::Rect(4, 8, 14, 10), "~O~K", ui::Rect(17, 8, 27, 10), "~C~ancel");
    focusFirst(*d);
    return d;
}

// One layout serves the page, default, top and left margins; only the title differs. The field
// takes 3 characters, so a value cannot exceed 999 here. Range checks are not made in this dialog.
std::unique_ptr<ui::Dialog> makeSettingDialog(int y, const std::string& title) {
    auto d = std::make_unique<ui::Dialog>(ui::Rect(27, y, 55, y + 8), title);
    add(*d, std::make_unique<ui::StaticText>(ui::Rect(5, 2, 13, 3), "Setting:"));
    ui::InputLine* value = addInput(*d, ui::Rect(13, 2, 18, 3), 3, hcSettingValue);
    addHistory(*d, ui::Rect(18, 2, 21, 3), value, 13);
    addOkCancel(*d, ui::Rect(2, 5, 12, 7), "OK", ui::Rect(14, 5, 24, 7), "~C~ancel");
    focusFirst(*d);
    return d;
}

std::unique_ptr<ui::Dialog> makeTabSettingsDialog(int y) {
    auto d = std::make_unique<ui::Dialog>(ui::Rect(0, y, 80, y + 8), "Tab Settings");
    // One space, 14 groups of five and four closing dots make 75 characters, exactly the width of
    // the static text from column 2 to 77. The 74 marks after the space match the 74 characters
    // the input line accepts, so a change to one needs the other changed too.
    std::string ruler = " ";
    for (int i = 0; i < 14; ++i)
        ruler += "....|";
    ruler += "....";
    add(*d, std::make_unique<ui::StaticText>(ui::Rect(2, 2, 77, 3), ruler));
    // Each number ends above its bar. For 10 the digits stand in columns 11 and 12, and the tenth
    // mark after the space lies at column 2 + 10 = 12.
    for (int i = 1; i <= 7; ++i)
        add(*d, std::make_unique<ui::StaticText>(ui::Rect(10 * i + 1, 1, 10 * i + 3, 2),
                                                 std::to_string(10 * i)));
    ui::InputLine* tabs = addInput(*d, ui::Rect(2, 3, 78, 4), 74, hcTabRuler);
    addHistory(*d, ui::Rect(38, 5, 41, 6), tabs, 14);
    addOkCancel(*d, ui::Rect(27, 5, 37, 7), "~O~K", ui::Rect(42, 5, 52, 7), "~C~ancel");
    focusFirst(*d);
    return d;
}

std::unique_ptr<ui::Dialog> makeAboutDialog(int desktopWidth, int desktopHeight) {
    // Centres a box of 60 by 14 cells. On a desktop of 80 by 23 it starts at column 10 and row 4,
    // the odd spare row falling below it.
    int x = (desktopWidth - 60) / 2, y = (desktopHeight - 14) / 2;
    auto d = std::make_unique<ui::Dialog>(ui::Rect(x, y, x + 60, y + 14), "About The Program");
    d->helpCtx = hcAbout;
    add(*d, std::make_unique<ui::StaticText>(ui::Rect(1, 1, 59, 10),
                                             std::string("\r\x03Quibren ") + versionText));
    addButton(*d, ui::Rect(25, 11, 35, 13), "O~K~", cmOK, ui::bfDefault);
    return d;
}

} // namespace shell

namespace shell {

namespace {

// Names the pairs of icon and buttons in use here; boxOptions turns them into framework flags, so
// a new kind needs a case there.
enum class Box {
    Error,       // an error box with an OK button
    Information, // an information box with an OK button
    Question,    // an information box with Yes, No and Cancel
    ErrorChoice, // an error box with OK and Cancel
};

std::uint16_t screenMode() {
    return currentScreenMode ? currentScreenMode() : 0;
}

std::uint16_t boxOptions(Box kind) {
    switch (kind) {
    case Box::Error:
        return ui::mfError | ui::mfOKButton;
    case Box::Information:
        return ui::mfInformation | ui::mfOKButton;
    case Box::Question:
        return ui::mfInformation | ui::mfYesNoCancel;
    case Box::ErrorChoice:
        return ui::mfError | ui::mfOKCancel;
    }
    // Reached only by a value that is none of the enumerators; it then gets a plain error box.
    return ui::mfError | ui::mfOKButton;
}

// The framework's message boxes; a "%s" in text is replaced by argument, which is shown as it
// is (a file name with "%" in it stays whole).
std::uint16_t showBoxIn(ui::Rect r, Box kind, const std::string& text,
                        const std::string& argument = std::string()) {
    // With no desktop the answer is the one a user gives by cancelling, so a question that could
    // not be asked never counts as a yes.
    if (!dialogDesktop)
        return cmCancel;
    return ui::MessageBoxRect(r, text, argument, boxOptions(kind));
}

std::uint16_t showBox(Box kind, const std::string& text,
                      const std::string& argument = std::string()) {
    if (!dialogDesktop)
        return cmCancel;
    return ui::MessageBox(text, argument, boxOptions(kind));
}

// As showBox, but a text that needs more than the standard box's four rows (a long file name
// and the reason beside it) gets a box grown downwards until every row shows.
std::uint16_t showWholeBox(Box kind, const std::string& text, const std::string& argument) {
    // The standard box is 9 rows high, of which 5 are not text, which leaves 4 text rows. The 5
    // columns taken off the width leave 35 for the text, and the rows are counted after the
    // argument is put in, since a long name can wrap.
    constexpr int width = 40, textWidth = width - 5, standardHeight = 9, frameRows = 5;
    if (!dialogDesktop)
        return cmCancel;
    const int rows = ui::staticTextRows(ui::formatMessage(text, argument), textWidth);
    // Four rows give 4 + 5 = 9 and keep the standard box. Six rows need a height of 11, which on a
    // desktop of 80 by 23 puts the box at column 20, row 6. The height stops at that of the
    // desktop, so a longer text can still be cut off.
    if (rows + frameRows <= standardHeight)
        return showBox(kind, text, argument);
    const ui::Point room = dialogDesktop->size;
    const int height = std::min(rows + frameRows, room.y);
    const int left = std::max(0, (room.x - width) / 2);
    const int top = std::max(0, (room.y - height) / 2);
    return showBoxIn(ui::Rect(left, top, left + width, top + height), kind, text, argument);
}

// The common path of all dialogs that are not message boxes. data may be null for a dialog without
// a record; otherwise it must match the dialog's controls in order and size, as nothing here can
// check a void pointer. The dialog is destroyed on return, after its record has been fetched.
std::uint16_t runOnDesktop(std::unique_ptr<ui::Dialog> dialog, void* data, bool report) {
    if (!dialogDesktop || !dialog)
        return cmCancel;
    // The framework's validation: a dialog built while memory is low is refused (with the
    // out-of-memory message), as is one whose controls could not be had.
    if (ui::Application* app = ui::Application::current())
        dialog = app->validView(std::move(dialog));
    else if (!dialog->valid(ui::cmValid))
        dialog.reset();
    if (!dialog) {
        // The literal is split after the control character because D is a hexadecimal digit:
        // written in one piece, the escape would swallow it and yield a single different
        // character.
        if (report)
            showBox(Box::Error, "\x03"
                                "Dialog is missing!");
        return cmCancel;
    }
    // The record has to go in before the dialog runs, so that it opens with the caller's current
    // values.
    if (data)
        dialog->setData(data);
    std::uint16_t result = dialogDesktop->execView(*dialog);
    // Cancelling leaves the caller's record as it was. Any other closing command fetches the
    // values.
    if (result != cmCancel && data)
        dialog->getData(data);
    return result;
}

// The file name an editor passes with its messages.
std::string nameOf(const void* argument) {
    // A null argument stands for no name, which the reopen question uses to recognise an untitled
    // text.
    if (!argument)
        return std::string();
    return std::string(static_cast<const editor::ShortString<255>*>(argument)->view());
}

// A text shown as it is: a "%" in it must not be taken for the place of the argument.
std::string literal(const std::string& text) {
    // Doubles every percent sign, so "50% full" becomes "50%% full" and comes out of the
    // formatting as it went in. Use it for text joined to a message, not for the argument, which
    // is not formatted.
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '%')
            out += '%';
    }
    return out;
}

// Why a file could not be read, as the second line of its message.
std::string readFailureReason(int error) {
    // Zero means that no system call failed and the file was turned down for its kind, so there is
    // no system text to show.
    if (error == 0)
        return "It is not a regular file.";
    if (error == EISDIR)
        return "It is a directory.";
    return std::string(std::strerror(error)) + "."; // "Permission denied", "Input/output error"
}

std::uint16_t showReadFailed(void* argument) {
    // Without details the message is still shown, with an empty name.
    if (!argument)
        return showBox(Box::Error, "Error reading file %s.");
    // nameOf reads the same address as a short string, so FileLoadProblem has to begin with the
    // file name. The reason becomes part of the format text and is therefore passed through
    // literal.
    const auto* problem = static_cast<const editor::FileLoadProblem*>(argument);
    return showWholeBox(Box::Error,
                        "Error reading file %s.\r" + literal(readFailureReason(problem->error)),
                        nameOf(argument));
}

// A file too large for a window, with its size, or with what its text needs when the size
// alone would fit but its line ends take two bytes each in the window.
std::uint16_t showTooLarge(const editor::FileLoadProblem& problem) {
    // A file of 1000 bytes with 100 single-byte line ends needs 1100 bytes in the window; textSize
    // is then the larger figure and the first wording explains the difference. Otherwise the file
    // size alone tells enough.
    char detail[128];
    if (problem.textSize > problem.fileSize)
        std::snprintf(detail, sizeof detail,
                      "It needs %llu bytes, 2 for each line end; a window holds at most %u.",
                      static_cast<unsigned long long>(problem.textSize),
                      static_cast<unsigned>(editor::maxTextFileSize));
    else
        std::snprintf(detail, sizeof detail, "It has %llu bytes; a window holds at most %u.",
                      static_cast<unsigned long long>(problem.fileSize),
                      static_cast<unsigned>(editor::maxTextFileSize));
    // The detail holds only fixed words and digits, so it can join the format text without
    // literal. The name comes in as the argument.
    return showWholeBox(Box::Error, std::string("This file is too large to edit:\r%s\r") + detail,
                        std::string(problem.name.view()));
}

std::uint16_t showPasteTooLarge(const editor::PasteTooLarge& problem) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "\x03The pasted text does not fit:\r"
                  "\x03it has %zu bytes, this window\r"
                  "\x03has room for %zu more.",
                  problem.size, problem.room);
    return showBox(Box::Error, text);
}

// A typed character a code page 437 text cannot hold: a bell, and the reason on the status line
// until the next key. The reason leaves the status line's last ten columns to the free memory
// figure, even for a code point of six digits.
std::uint16_t refuseCharacter(char32_t cp) {
    ui::Application* app = ui::Application::current();
    if (!app)
        return cmCancel;
    // The bell does not depend on the status line, so a refused key is heard even when there is
    // nowhere to show the reason.
    app->device().bell();
    if (app->statusLine) {
        char text[96];
        std::string shown;
        unicode::append(shown, cp);
        // The code is padded to at least four digits: 0x111 shows as U+0111, while 0x1F600 keeps
        // its five.
        std::snprintf(text, sizeof text,
                      "%s (U+%04X): not in code page 437, not typed (File > Character Set)",
                      shown.c_str(), static_cast<unsigned>(cp));
        app->statusLine->showMessage(text);
    }
    return cmOK;
}

std::uint16_t showReplacePrompt(void* argument) {
    // The cursor comes in screen coordinates, so the desktop's origin is converted to global ones
    // before the two are used together.
    ui::Point cursor{editor::screenPointColumn(argument), editor::screenPointRow(argument)};
    ui::Point origin = dialogDesktop ? dialogDesktop->makeGlobal(ui::Point{0, 0}) : ui::Point{};
    ui::Point size = dialogDesktop ? dialogDesktop->size : ui::Point{80, 23};
    return showBoxIn(replacePromptBounds(size, origin, cursor), Box::Question,
                     "\x03"
                     "Replace this occurence?");
}

// The file name the editor passes is a short string of up to 255 characters; the file dialog's
// record holds 79.
std::uint16_t runSaveAsDialog(void* argument) {
    auto* name = static_cast<editor::ShortString<255>*>(argument);
    auto d = std::make_unique<ui::FileDialog>("*.*", "Save file as", "~N~ame", ui::fdOKButton, 101);
    // The dialog exchanges data with a record of its own size, so the caller's 255-character
    // string cannot be handed to it directly.
    editor::ShortString<ui::fileNameMax> record;
    if (name)
        record.assign(name->view());
    std::uint16_t result = execDialogQuiet(std::move(d), &record);
    // The chosen name is written back only when the dialog was not cancelled, so a cancelled save
    // keeps the old name.
    if (result != cmCancel && name)
        name->assign(record.view());
    return result;
}

std::uint16_t settingDialog(const char* title, void* argument) {
    return runOnDesktop(makeSettingDialog(placedDialogTop(screenMode()), title), argument, false);
}

} // namespace

// For dialogs the user asks for directly: one that fails validation is reported in a box before
// cmCancel is returned.
std::uint16_t execDialog(std::unique_ptr<ui::Dialog> dialog, void* data) {
    return runOnDesktop(std::move(dialog), data, true);
}

// As execDialog, but a dialog that fails validation adds no box of its own; the caller sees it as
// a cancel.
std::uint16_t execDialogQuiet(std::unique_ptr<ui::Dialog> dialog, void* data) {
    return runOnDesktop(std::move(dialog), data, false);
}

// The code decides what argument points at: a short string for the file name messages, a
// FileLoadProblem for failed or oversized loads, a PasteTooLarge, a char32_t for a refused
// character, or the record of an input dialog. The casts are unchecked, so a new code must agree
// with its sender on the type. The result is the command that closed the box.
std::uint16_t editorDialog(std::uint16_t code, void* argument) {
    int y = placedDialogTop(screenMode());
    switch (code) {
    case editor::dlgNoMemory:
        // A present argument changes the meaning of this code, so it must be null when memory
        // really ran out.
        if (argument) // a file too large for a window, not a lack of memory
            return showTooLarge(*static_cast<const editor::FileLoadProblem*>(argument));
        return showBox(Box::Error, "\x03"
                                   "Not enough memory available.");
    case editor::dlgReadFailed:
        return showReadFailed(argument);
    case editor::dlgWriteFailed:
        return showBox(Box::Error, "Error writing file %s.", nameOf(argument));
    case editor::dlgCreateFailed:
        return showBox(Box::Error, "Error creating file %s.", nameOf(argument));
    case editor::dlgSaveModified:
        return showBox(Box::Question, "%s has been modified. Save?", nameOf(argument));
    case editor::dlgSaveUntitled:
        return showBox(Box::Question, "\x03"
                                      "Save untitled file?");
    case editor::dlgSaveAs:
        return runSaveAsDialog(argument);
    case editor::dlgFind:
        return execDialogQuiet(makeFindDialog(y), argument);
    case editor::dlgNotFound:
        return showBox(Box::Error, "\x03"
                                   "Search string not found.");
    case editor::dlgReplace:
        return execDialogQuiet(makeReplaceDialog(y), argument);
    case editor::dlgReplacePrompt:
        return showReplacePrompt(argument);
    case editor::dlgJumpToLine:
        return execDialogQuiet(makeJumpToDialog(y), argument);
    case editor::dlgPasteNoRoom:
        return showBox(Box::Error, "\x03"
                                   "WORDWRAP ON:  Paste not possible\r"
                                   " in current margins when at end\r"
                                   " of line.");
    case editor::dlgReformatScope:
        return execDialogQuiet(makeReformatDialog(y), argument);
    case editor::dlgReformatNoRoom:
        return showBox(Box::Error, "\x03"
                                   "Paragraph reformat not possible.\r"
                                   " while trying to wrap current line\r"
                                   " with current margins.");
    case editor::dlgReplaceNoRoom:
        return showBox(Box::Error, "\x03"
                                   "WORDWRAP ON:  Replace not possible\r"
                                   " in current margins when at end of\r"
                                   " line.");
    case editor::dlgRightMargin:
        return settingDialog("Page Right Margin", argument);
    case editor::dlgTabRuler:
        return execDialogQuiet(makeTabSettingsDialog(y), argument);
    case editor::dlgWrapNoRoom:
        return showBox(Box::Error, "\x03"
                                   "WORDWRAP ON:  Wordwrap not possible\r"
                                   " in current margins with continuous\r"
                                   " line.");
    case editor::dlgTopPrintMargin:
        return settingDialog("Top Print Margin", argument);
    case editor::dlgLeftPrintMargin:
        return settingDialog("Left Print Margin", argument);
    case editor::dlgDefaultRightMargin:
        return settingDialog("Def Right Margin", argument);
    case editor::dlgFileChanged:
        return showBox(Box::Question, "File %s has been changed by another program. Overwrite?",
                       nameOf(argument));
    case editor::dlgPasteTooLarge:
        // The argument is required here, because the message consists of its figures.
        return showPasteTooLarge(*static_cast<const editor::PasteTooLarge*>(argument));
    case editor::dlgReopenModified:
        // An empty name means an untitled text, which has no file to reopen, so the question
        // speaks of reading the text again instead.
        if (nameOf(argument).empty())
            return showBox(Box::Question, "\x03Read the untitled text the other way?\r"
                                          "\x03What could be undone is lost.");
        return showBox(Box::Question, "%s has been modified. Reopen it and lose the changes?",
                       nameOf(argument));
    case editor::dlgPasteNotInCodePage: {
        char text[160];
        std::snprintf(text, sizeof text,
                      "\x03Nothing was pasted: the text has a\r"
                      "\x03character code page 437 lacks\r"
                      "\x03(U+%04X). File, Character Set\r"
                      "\x03reads this window as UTF-8.",
                      argument ? static_cast<unsigned>(*static_cast<const char32_t*>(argument))
                               : 0u);
        return showWholeBox(Box::Error, literal(text), std::string());
    }
    case editor::dlgNotInCodePage:
        return refuseCharacter(argument ? *static_cast<const char32_t*>(argument) : 0);
    case editor::dlgOverwriteFile:
        return showBox(Box::Question, "%s already exists. Overwrite?", nameOf(argument));
    // An unknown code is reported and then answered like a cancel, so the sender does not go on as
    // if the user had agreed.
    default:
        showBox(Box::Error, "\x03"
                            "Unknown dialog requested!");
        return cmCancel;
    }
}

void installEditorDialogs() {
    // May come before or after setDialogHost, as the desktop is looked up at each request. Until
    // one is set, requests for boxes are answered with cmCancel.
    editor::EditorDialogHook::install(editorDialog);
}

// The text is also the format, with an empty argument: a "%s" in it would vanish. Callers who join
// in a file name must double its percent signs first. The same holds for the two functions below.
void showError(const std::string& text) {
    showBox(Box::Error, text);
}
void showInformation(const std::string& text) {
    showBox(Box::Information, text);
}
// Compare the answer with cmOK to go ahead; cmCancel also comes back when there is no desktop to
// ask on.
std::uint16_t askOkCancel(const std::string& text) {
    return showBox(Box::ErrorChoice, text);
}

void runAboutBox() {
    // Tested here as well as in runOnDesktop, because the desktop's size is read before the dialog
    // is even built.
    if (!dialogDesktop)
        return;
    execDialog(makeAboutDialog(dialogDesktop->size.x, dialogDesktop->size.y), nullptr);
}

void runChangeDirDialog() {
    // Passes no record: the dialog gets no starting values from here and nothing is fetched from
    // it afterwards.
    auto d = std::make_unique<ui::ChangeDirDialog>(0);
    d->helpCtx = hcChangeDir;
    execDialog(std::move(d), nullptr);
}

// Returns an empty string when the dialog was cancelled or could not be shown, so callers need no
// separate result code.
std::string runOpenFileDialog() {
    auto d =
        std::make_unique<ui::FileDialog>("*.*", "Edit A File", "~N~ame", ui::fdOpenButton, 100);
    d->helpCtx = hcOpenFile;
    editor::ShortString<ui::fileNameMax> name;
    // The record is set into the dialog before it runs, so the name line starts with this pattern
    // rather than blank.
    name.assign("*.*");
    // Tested against cmCancel and not for cmOK, because a file dialog's button may close it with
    // another command, and each of those means a name was chosen.
    if (execDialogQuiet(std::move(d), &name) == cmCancel)
        return std::string();
    return std::string(name.view());
}

} // namespace shell
