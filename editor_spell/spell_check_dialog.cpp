/*
 * Shows one unknown word at a time and turns the user's choice into the command that ends the
 * modal run. checkWord puts an unknown word into the word line and marks its suggestions as due;
 * the next event has them computed before anything else is handled. The list holds a pointer into
 * the engine's results, and focusing an item broadcasts it so that the dialog copies it into the
 * word line. The engine opens after construction and stays open between words, so ignored words
 * and failures already told last for the whole run.
 */
#include "editor_spell/spell_check_dialog.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/commands.h"
#include "platform/ui/desktop.h"
#include "platform/ui/input_line.h"
#include "platform/ui/label.h"
#include "platform/ui/message_box.h"
#include "platform/ui/scroll_bar.h"

namespace editor_spell {

namespace {

constexpr const char* retryText = "\x03Someone else is using %S.\r\r\x03Try again?\r";
constexpr const char* acceptedText = "\x03The word is accepted for this check.";

// A local static is built on the first call, so the names can be set or read even while other
// globals are still being initialized.
SpellDictionaries& dictionaryNames() {
    static SpellDictionaries names;
    return names;
}

// The message for a failed addition, with "%s" for the dictionary's name.
std::string addFailureText(std::uint16_t kind) {
    std::string reason;
    switch (kind) {
    case 5:
        reason = "is read-only.";
        break;
    case 32:
        reason = "is in use by someone else.";
        break;
    case 39:
        reason = "does not fit on its disk.";
        break;
    case spelling::ErrUserListFull:
        reason = "is full.";
        break;
    case spelling::ErrNoUserDictionary:
        // Returns early because this message has no file to name: it holds no "%s", so the name
        // that addWord passes is not shown.
        return "\x03There is no user dictionary.\r\r" + std::string(acceptedText);
    default:
        reason = "cannot be written (error " + std::to_string(kind) + ").";
        break;
    }
    return "\x03User dictionary %s\r\x03" + reason + "\r\r" + acceptedText;
}

} // namespace

// The names are read when an engine is opened, so a change here reaches the next dialog and not
// one already running.
void setSpellDictionaries(SpellDictionaries dictionaries) {
    dictionaryNames() = std::move(dictionaries);
}

const SpellDictionaries& spellDictionaries() {
    return dictionaryNames();
}

bool RetryPrompt(std::uint16_t handle, const char* path) {
    (void)handle;
    const ui::Rect box(10, 7, 70, 17);
    return ui::MessageBoxRect(box, retryText, path ? path : "",
                              ui::mfConfirmation | ui::mfOKCancel | ui::mfInsertInApp) == ui::cmOK;
}

void IdleDelay(std::uint16_t milliseconds) {
    // Nothing else may run while the engine waits for a lock, so the wait blocks; sleeping
    // keeps the processor free for whoever holds the lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// An 80 by 23 desktop gives (24, 9) to (79, 22): 55 columns by 13 rows, one short of the right and
// bottom edges. The controls are placed by fixed coordinates, so the size must stay the same
// wherever the dialog goes.
ui::Rect dialogHomeBounds(ui::Point desktopSize) {
    return ui::Rect(desktopSize.x - 56, desktopSize.y - 14, desktopSize.x - 1, desktopSize.y - 1);
}

ui::Rect dialogTopBounds(ui::Point desktopSize) {
    ui::Rect r = dialogHomeBounds(desktopSize);
    r.a.y = 1;
    r.b.y = 14;
    return r;
}

// ---- SuggestionList.

SuggestionList::SuggestionList(const ui::Rect& bounds, ui::ScrollBar* bar)
    : ui::ListViewer(bounds, 1, nullptr, bar) {}

// Hands out the pointer and not a copy of the suggestions, so the record is good only as long as
// the entries it points to.
void SuggestionList::getData(void* record) {
    auto* data = static_cast<SuggestionListData*>(record);
    data->entries = entries;
    data->count = count;
    data->focused = static_cast<std::uint16_t>(focused);
}

void SuggestionList::setData(const void* record) {
    const auto* data = static_cast<const SuggestionListData*>(record);
    showEntries(data->entries, data->entries ? data->count : 0);
    // A saved position beyond the new list is dropped, which leaves the focus on item 0; an empty
    // list never passes this test.
    if (data->focused < count)
        focusItemNum(data->focused);
}

std::string SuggestionList::getText(int item) const {
    if (!entries || item < 0 || item >= count)
        return std::string();
    return std::string(entries[item].View());
}

// The range test comes after the base call because an empty list can still be asked to focus item
// 0, and there is then no entry to announce. The dialog only reads the entry, which is why the
// const can be cast away.
void SuggestionList::focusItem(int item) {
    ui::ListViewer::focusItem(item);
    if (entries && item >= 0 && item < count)
        ui::message(owner, ui::evBroadcast, cmSuggestionFocused,
                    const_cast<spelling::Suggestion*>(&entries[item]));
}

void SuggestionList::showEntries(const spelling::Suggestion* list, std::uint16_t n) {
    entries = list;
    count = list ? n : 0;
    setRange(count);
    resetFocus();
}

void SuggestionList::resetFocus() {
    // The plain viewer's focusing, so that the word line is left alone.
    ui::ListViewer::focusItem(0);
    drawView();
}

void SuggestionList::handleEvent(ui::Event& event) {
    if (event.what == ui::evBroadcast && event.message.command == ui::cmReceivedFocus &&
        event.message.infoPtr == this) {
        // Entering the list announces the item already focused there, so the word line shows it
        // without a further key. Forgetting the last press means that the next one only selects.
        focusItem(focused);
        lastClicked = noClick;
    }
    // Noted before the base class handles the event, since the event may be cleared by the time it
    // returns.
    const bool press = event.what == ui::evMouseDown;
    ui::ListViewer::handleEvent(event);
    if (!press)
        return;
    // A first press on item 3 stores 3; a second press on item 3 finds the same number and queues
    // Replace. A press on item 4 instead just stores 4.
    if (focused == lastClicked) {
        // The press fell on the item a previous press had focused.
        clearEvent(event);
        ui::Event replace = ui::Event::command(cmSpellReplace);
        putEvent(replace);
    } else {
        lastClicked = static_cast<std::uint16_t>(focused);
    }
}

// ---- SpellCheckDialog.

SpellCheckDialog::SpellCheckDialog(ui::Point desktopSize)
    : ui::Dialog(dialogHomeBounds(desktopSize), "Spell Checker") {
    // The dialog takes over each inserted view, and wordLine and list are plain pointers to views
    // it owns. The word line, the scroll bar and the list must exist before the views that are
    // given their pointers.
    wordLine = insert(std::make_unique<ui::InputLine>(ui::Rect(31, 1, 53, 2), wordLineLength));
    insert(std::make_unique<ui::Label>(ui::Rect(25, 1, 32, 2), "~W~ord: ", wordLine));
    ui::ScrollBar* bar = insert(std::make_unique<ui::ScrollBar>(ui::Rect(27, 2, 28, 12)));
    list = insert(std::make_unique<SuggestionList>(ui::Rect(2, 2, 26, 12), bar));
    insert(std::make_unique<ui::Label>(ui::Rect(2, 1, 16, 2), "~S~uggestions", list));
    insert(std::make_unique<ui::Button>(ui::Rect(29, 3, 40, 5), "~R~eplace", cmSpellReplace,
                                        ui::bfDefault));
    insert(
        std::make_unique<ui::Button>(ui::Rect(29, 5, 40, 7), "~S~kip", cmSpellSkip, ui::bfNormal));
    insert(std::make_unique<ui::Button>(ui::Rect(29, 7, 40, 9), "~I~gnore", cmSpellIgnore,
                                        ui::bfNormal));
    insert(std::make_unique<ui::Button>(ui::Rect(42, 3, 53, 5), "~A~dd", cmSpellAdd, ui::bfNormal));
    insert(std::make_unique<ui::Button>(ui::Rect(42, 5, 53, 7), "~G~uessAll", cmSpellGuessAll,
                                        ui::bfNormal));
    insert(std::make_unique<ui::Button>(ui::Rect(42, 7, 53, 9), "~O~riginal", cmSpellOriginal,
                                        ui::bfNormal));
    insert(std::make_unique<ui::Button>(ui::Rect(42, 9, 53, 11), "~C~ancel", ui::cmCancel,
                                        ui::bfNormal));
}

SpellCheckDialog::~SpellCheckDialog() {
    // The list points into the engine's suggestions; forget them before the engine goes.
    if (list)
        list->entries = nullptr;
    engine.reset();
}

std::unique_ptr<SpellCheckDialog>
SpellCheckDialog::create(ui::Point desktopSize, std::uint16_t& errorCode, std::string& errorName) {
    std::unique_ptr<SpellCheckDialog> dialog;
    try {
        dialog = std::make_unique<SpellCheckDialog>(desktopSize);
    } catch (const std::bad_alloc&) {
        errorCode = spelling::ErrOutOfMemory;
        errorName.clear();
        return nullptr;
    }
    if (!dialog->start(errorCode, errorName))
        return nullptr;
    return dialog;
}

bool SpellCheckDialog::start(std::uint16_t& errorCode, std::string& errorName) {
    // Called from here and not from the constructor, so that an override of OpenEngine in a
    // derived class is reached.
    if (!OpenEngine(errorCode, errorName))
        return false;
    enableCommand(cmSpellReplace);
    wordLine->focus();
    return true;
}

bool SpellCheckDialog::OpenEngine(std::uint16_t& errorCode, std::string& errorName) {
    originalWord.clear();
    const SpellDictionaries& names = spellDictionaries();
    engine = spelling::SpellEngine::Open(names.main, names.supplemental, ignoreCapacity,
                                         suggestionCapacity, errorCode, errorName);
    if (!engine)
        return false;
    // Clearing all 16 bits first makes the result exactly engineOptions, whatever options the
    // engine starts with.
    engine->ClearOptions(0xFFFF);
    engine->SetOptions(engineOptions);
    // The dialog keeps the classic order unless ZEPSPELL_ORDER=ranked asks for the other.
    engine->SetSuggestOrder(spelling::SuggestOrderFromEnvironment(spelling::SuggestOrder::Classic));
    engine->SetRetryPolicy(lockRetries, retryDelayMs);
    engine->SetRetryHook(RetryPrompt);
    engine->SetDelayHook(IdleDelay);
    engine->SetPersonalDictionary(names.personal);
    return true;
}

void SpellCheckDialog::addWord() {
    const std::uint16_t code = engine->AddWord(wordLine->text());
    // An error the engine keeps ends the dialog at its next event, as such errors always do.
    if (code == 0 || engine->ErrorCode() != 0)
        return;
    // Failures are remembered by reason and not by word: if the dictionary is read-only, the first
    // failed addition shows a message and later ones with that reason stay silent.
    const std::uint16_t kind = spelling::AddFailureReason(code);
    if (std::find(toldAddFailures.begin(), toldAddFailures.end(), kind) != toldAddFailures.end())
        return;
    toldAddFailures.push_back(kind);
    // As large as the retry question, for the path; the name goes in as the argument, so that
    // a "%" in it is shown as it is.
    ui::Application* app = ui::Application::current();
    ui::Point area = app && app->desktop ? app->desktop->size : ui::Point{80, 23};
    // On an 80 by 23 desktop the box starts at (10, 6). The lower limit of 0 keeps its top left
    // corner in view on a desktop smaller than 60 by 10.
    const int x = std::max(0, (area.x - 60) / 2), y = std::max(0, (area.y - 10) / 2);
    ui::MessageBoxRect(ui::Rect(x, y, x + 60, y + 10), addFailureText(kind),
                       engine->AddFailureFile(), ui::mfError | ui::mfOKButton);
}

bool SpellCheckDialog::checkWord(std::string_view word) {
    // The lookup and the word line get the same cut, so a word of 40 bytes is judged by the 32
    // that the user sees.
    std::string_view cut = word.substr(0, std::min(word.size(), wordLineLength));
    if (engine->LookupWord(cut))
        return true;
    wordLine->setText(cut);
    suggestionsDue = true;
    return false;
}

// Works from the word line as it stands, including what the user has typed. The list must be given
// each new result at once, because it keeps only the pointer.
void SpellCheckDialog::computeSuggestions() {
    std::uint16_t n = 0;
    const spelling::Suggestion* found = engine->Suggest(wordLine->text(), n);
    list->showEntries(found, n);
    suggestionsDue = false;
}

void SpellCheckDialog::setOriginalWord(std::string_view word) {
    originalWord.assign(word.substr(0, std::min(word.size(), maxOriginalLength)));
}

void SpellCheckDialog::handleEvent(ui::Event& event) {
    if (!engine) { // only while it is being built, or after its engine failed to open
        ui::Dialog::handleEvent(event);
        return;
    }
    // Comes before the error test so that an error raised while suggesting ends the dialog at this
    // same event.
    if (suggestionsDue)
        computeSuggestions();
    if (engine->ErrorCode() != 0) {
        if (getState(ui::sfModal))
            endModal(ui::cmError);
        return;
    }
    ui::Dialog::handleEvent(event);

    if (event.what == ui::evBroadcast && event.message.command == cmSuggestionFocused) {
        const auto* entry = static_cast<const spelling::Suggestion*>(event.message.infoPtr);
        if (entry)
            wordLine->setText(entry->View());
        wordLine->drawView();
        clearEvent(event);
    }
    if (event.what != ui::evCommand)
        return;
    // Original and GuessAll clear the event, so they fail the test below and the dialog stays
    // open. Ignore and Add leave it set and go on to close the dialog, even when the addition
    // failed.
    switch (event.message.command) {
    case cmSpellIgnore:
        engine->IgnoreWord(wordLine->text());
        break;
    case cmSpellAdd:
        addWord();
        break;
    case cmSpellOriginal:
        wordLine->setText(originalWord);
        wordLine->drawView();
        // Moves the focus without a broadcast; an announced item 0 would overwrite the word just
        // restored.
        list->resetFocus();
        suggestionsDue = true;
        clearEvent(event);
        break;
    case cmSpellGuessAll:
        computeSuggestions();
        list->drawView();
        clearEvent(event);
        break;
    default:
        break;
    }
    const std::uint16_t c = event.message.command;
    // The range covers 70 to 73: Replace, Skip, Ignore and Add. The command becomes the modal
    // result, and the word line keeps its text, from which the caller takes the replacement.
    if (event.what == ui::evCommand && c >= cmSpellReplace && c <= cmSpellAdd &&
        getState(ui::sfModal)) {
        originalWord.clear();
        endModal(c);
        clearEvent(event);
    }
}

} // namespace editor_spell
