#include "editor_spell/spell_edit_window.h"

#include <algorithm>
#include <cstdio>

#include "editor/text/commands.h"
#include "editor/text/editor_core.h"
#include "editor_spell/spell_check_dialog.h"
#include "platform/ui/application.h"
#include "platform/ui/commands.h"
#include "platform/ui/desktop.h"
#include "platform/ui/input_line.h"
#include "platform/ui/message_box.h"
#include "platform/ui/stream.h"

namespace editor_spell {

namespace {

constexpr const char* noMisspellingsText = "\x03There were no misspelled words.";

} // namespace

bool nextWord(const editor::EditorCore& text, std::uint16_t& scanPosition, std::uint16_t& wordStart,
              std::string& word) {
    const std::uint16_t end = text.textLength;
    while (scanPosition < end && !isSpellWordChar(text.charAt(scanPosition)))
        ++scanPosition;
    word.clear();
    if (scanPosition >= end)
        return false;
    wordStart = scanPosition;
    while (scanPosition < end && isSpellWordChar(text.charAt(scanPosition))) {
        if (word.size() < maxOriginalLength)
            word += static_cast<char>(text.charAt(scanPosition));
        ++scanPosition;
    }
    return true;
}

std::string spellErrorText(std::uint16_t code, const std::string& text) {
    char number[16];
    std::snprintf(number, sizeof number, "%4u", static_cast<unsigned>(code));
    return std::string("Error ") + number + ": " + text;
}

SpellEditWindow::SpellEditWindow(const ui::Rect& bounds, const std::string& name,
                                 std::int16_t windowNumber)
    : editor::TextEditWindow(bounds, name, windowNumber) {}

SpellEditWindow::SpellEditWindow(ui::Stream& in)
    : editor::TextEditWindow(in) {}

void SpellEditWindow::handleEvent(ui::Event& event) {
    editor::TextEditWindow::handleEvent(event);
    if (event.what == ui::evCommand && event.message.command == editor::cmSpellCheck) {
        clearEvent(event);
        runSpellCheck();
    }
}

void SpellEditWindow::ShowSpellError(std::uint16_t code, const std::string& text) {
    // The name goes in as the argument, so that a "%" in a path is shown as it is and a long
    // path keeps its end, with the file name, in view.
    ui::MessageBox(spellErrorText(code, "%s"), text, ui::mfError | ui::mfOKButton);
}

std::unique_ptr<SpellCheckDialog> SpellEditWindow::createDialog(std::uint16_t& errorCode,
                                                                std::string& errorName) {
    ui::Application* app = ui::Application::current();
    ui::Point area = app && app->desktop ? app->desktop->size : owner ? owner->size : size;
    return SpellCheckDialog::create(area, errorCode, errorName);
}

void SpellEditWindow::runSpellCheck() {
    if (!editor)
        return;
    std::uint16_t errorCode = 0;
    std::string errorName;
    std::unique_ptr<SpellCheckDialog> dialog = createDialog(errorCode, errorName);
    if (!dialog) {
        ShowSpellError(errorCode, errorName);
        return;
    }

    ui::View* remembered = nullptr;
    scanPosition = 0;
    std::uint16_t result = 0;
    std::uint32_t unknownCount = 0;
    const ui::Rect home = dialog->getBounds();
    ui::Rect top = home;
    top.a.y = 1;
    top.b.y = 14;

    std::string word;
    while (result != ui::cmCancel) {
        if (!nextWord(*editor, scanPosition, wordStart, word))
            break;
        if (dialog->checkWord(word))
            continue;
        ++unknownCount;

        lock();
        editor->setSelection(wordStart, scanPosition, false);
        editor->trackCursor(false);
        dialog->locate(home);
        // The screen cursor sits at the word's end; counted from 1 it is compared with the
        // dialog's edges in desktop rows and columns.
        ui::Point at = editor->makeGlobal(
            ui::Point{editor->cursorCol - editor->scrollCol,
                      static_cast<int>(editor->cursorLine - editor->scrollLine)});
        if (at.y + 1 > home.a.y || at.x + 1 > home.b.x)
            dialog->locate(top);
        unlock();

        if (!remembered)
            remembered = dialog->current;
        else
            remembered->focus();
        dialog->list->resetFocus();
        dialog->setOriginalWord(word);

        ui::Application* app = ui::Application::current();
        result = app ? app->executeOnDesktop(*dialog) : ui::cmCancel;

        if (result == cmSpellReplace) {
            std::string text = dialog->wordLine->text();
            if (text.size() > wordLineLength)
                text.resize(wordLineLength);
            editor->replaceSelection(word, text);
            // A replacement the editor refused leaves the word selected; the scan then goes
            // on after the word, never into the middle of the next one.
            if (editor->selStart == editor->selEnd)
                scanPosition = static_cast<std::uint16_t>(wordStart + text.size());
        }
    }

    if (editor->selStart != editor->selEnd)
        editor->setSelection(editor->cursor, editor->cursor, false);
    dialog.reset();
    if (unknownCount == 0)
        ui::MessageBox(noMisspellingsText, ui::mfInformation | ui::mfOKButton);
}

void registerSpellStreamTypes(ui::StreamRegistry& registry) {
    registry.add<SpellEditWindow>(streamSpellEditWindow);
}

} // namespace editor_spell
