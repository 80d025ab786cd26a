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
#include "platform/unicode/unicode.h"
#include "spelling/text_speller.h"

namespace editor_spell {

namespace {

constexpr const char* noMisspellingsText = "\x03There were no misspelled words.";

} // namespace

bool nextWord(std::string_view text, editor::TextKind kind, std::uint16_t& scanPosition,
              std::uint16_t& wordStart, std::string& word) {
    word.clear();
    const bool utf8 = kind == editor::TextKind::Utf8;
    const spelling::TextKind wordKind = utf8 ? spelling::TextKind::Utf8 : spelling::TextKind::Cp437;
    spelling::TextWord found;
    if (!spelling::NextWord(text, wordKind, {true, false}, scanPosition, found)) {
        scanPosition = static_cast<std::uint16_t>(std::max<std::size_t>(scanPosition, text.size()));
        return false;
    }
    wordStart = static_cast<std::uint16_t>(found.start);
    scanPosition = static_cast<std::uint16_t>(found.start + found.size);
    const std::string_view whole = text.substr(found.start, found.size);
    std::size_t keep = std::min(whole.size(), maxOriginalLength);
    if (utf8 && keep < whole.size()) {
        // Cut where a character ends, so that no letter loses its mark or a byte.
        keep = 0;
        char32_t first = 0;
        for (std::size_t n = unicode::characterSize(whole, 0, first);
             n > 0 && keep + n <= maxOriginalLength; n = unicode::characterSize(whole, keep, first))
            keep += n;
    }
    word.assign(whole.substr(0, keep));
    return true;
}

bool nextWord(const editor::EditorCore& text, std::uint16_t& scanPosition, std::uint16_t& wordStart,
              std::string& word) {
    return nextWord(text.text(), text.kind, scanPosition, wordStart, word);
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

    // The dialog's lines hold code page 437 bytes, as the engine's words are: a word of a
    // UTF-8 text goes to them in that form, and a word with a letter the code page lacks is
    // passed over as known. The walk reads a copy of the text, renewed after each
    // replacement, the only change made to the text while the dialog is up.
    const bool utf8 = editor->kind == editor::TextKind::Utf8;
    std::string text = editor->text();
    std::string word;
    std::string form;
    while (result != ui::cmCancel) {
        if (!nextWord(text, editor->kind, scanPosition, wordStart, word))
            break;
        if (utf8 && !spelling::EngineWord(word, spelling::TextKind::Utf8, form))
            continue;
        const std::string& asked = utf8 ? form : word;
        if (dialog->checkWord(asked))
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
        dialog->setOriginalWord(asked);

        ui::Application* app = ui::Application::current();
        result = app ? app->executeOnDesktop(*dialog) : ui::cmCancel;

        if (result == cmSpellReplace) {
            std::string typed = dialog->wordLine->text();
            if (typed.size() > wordLineLength)
                typed.resize(wordLineLength);
            const std::string found = text.substr(wordStart, scanPosition - wordStart);
            std::string replacement = typed;
            if (utf8) {
                // The word line still holding the word keeps the word's own bytes (a
                // combining accent stays one); anything else goes in as UTF-8, with the
                // word's kind of apostrophe.
                if (typed == form)
                    replacement = found;
                else
                    spelling::TextWordOf(typed, spelling::TextKind::Utf8,
                                         found.find("\xE2\x80\x99") != std::string::npos &&
                                             found.find('\'') == std::string::npos,
                                         replacement);
            }
            editor->replaceSelection(found, replacement);
            // A replacement the editor refused leaves the word selected; the scan then goes
            // on after the word, never into the middle of the next one.
            if (editor->selStart == editor->selEnd)
                scanPosition = static_cast<std::uint16_t>(wordStart + replacement.size());
            text = editor->text();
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
