#include "platform/ui/message_box.h"

#include <memory>
#include <vector>

#include "platform/dos/file_names.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialog.h"
#include "platform/ui/static_text.h"
#include "platform/ui/text_lines.h"
#include "platform/unicode/cp437.h"

namespace ui {

namespace {

constexpr int boxWidth = 40;
constexpr int boxHeight = 9;
constexpr int buttonWidth = 10;
constexpr int buttonGap = 2;

const char* titleOf(std::uint16_t options) {
    switch (options & 0x03) {
    case mfWarning:
        return "Warning";
    case mfError:
        return "Error";
    case mfInformation:
        return "Information";
    case mfConfirmation:
        return "Confirm";
    }
    return "";
}

struct ButtonKind {
    std::uint16_t flag;
    const char* title;
    std::uint16_t command;
};
constexpr ButtonKind buttonKinds[] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};

// Where formatMessage puts the argument: the first "%s" or "%S" not written as "%%".
std::size_t placeholderAt(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (text[i + 1] == 's' || text[i + 1] == 'S')
            return i;
        if (text[i + 1] == '%')
            ++i;
    }
    return std::string_view::npos;
}

bool endsWord(char c) {
    return c == ' ' || c == lineEnd || c == centreMark;
}

// The text with the argument in it, laid out in a text area of width x height. An argument
// too long for one row (a long path) loses its front, shown as "...", so that it stays on one
// row with what is written against it, its end (the file name) whole; shorter still when the
// text would otherwise not fit the box, so that the words after it stay in view too.
std::string fittedText(std::string_view text, std::string_view argument, int width, int height) {
    std::string out = formatMessage(text, argument);
    const std::size_t at = placeholderAt(text);
    if (at == std::string_view::npos || width <= 4)
        return out;
    std::size_t attached = 0; // the characters written against the argument, on its row
    for (std::size_t i = at; i > 0 && !endsWord(text[i - 1]); --i)
        ++attached;
    for (std::size_t i = at + 2; i < text.size() && !endsWord(text[i]); ++i)
        ++attached;
    const auto row = static_cast<std::size_t>(width);
    std::size_t keep = argument.size();
    if (keep + attached > row)
        keep = attached + 4 <= row ? row - attached - 3 : 1;
    for (; keep > 0; --keep) {
        if (keep < argument.size())
            out = formatMessage(text, dos::shownPath(std::string(argument), keep + 3));
        if (staticTextRows(out, width) <= height)
            return out;
    }
    return out; // the text alone is too long; the box shows what fits
}

std::uint16_t runBox(const Rect& bounds, bool centred, std::string_view text,
                     std::string_view argument, std::uint16_t options) {
    Application* app = Application::current();
    if (!app)
        return cmCancel;
    Dialog box(bounds, titleOf(options));
    if (centred)
        box.options |= ofCentered;
    const int w = bounds.width(), h = bounds.height();
    const Rect area(3, 2, w - 2, h - 3);
    box.insert(std::make_unique<StaticText>(
        area, fittedText(text, unicode::shownName(argument), area.width(), area.height())));

    std::vector<const ButtonKind*> chosen;
    for (const ButtonKind& b : buttonKinds)
        if (options & b.flag)
            chosen.push_back(&b);
    const int n = static_cast<int>(chosen.size());
    int x = (w - (n * buttonWidth + (n - 1) * buttonGap)) / 2;
    for (int i = 0; i < n; ++i) {
        // The first button is the default, the one Enter presses.
        box.insert(std::make_unique<Button>(Rect(x, h - 3, x + buttonWidth, h - 1),
                                            chosen[i]->title, chosen[i]->command,
                                            i == 0 ? bfDefault : bfNormal));
        x += buttonWidth + buttonGap;
    }
    // Focus on the first button, whatever the insertion made current.
    for (View* v : box.views())
        if (auto* b = dynamic_cast<Button*>(v); b && b->isDefault())
            b->select();

    Group* host = (options & mfInsertInApp) || !app->desktop ? static_cast<Group*>(app)
                                                             : static_cast<Group*>(app->desktop);
    return host->execView(box);
}

} // namespace

std::string formatMessage(std::string_view text, std::string_view argument) {
    std::string out;
    out.reserve(text.size() + argument.size());
    bool replaced = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            char next = text[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            if ((next == 's' || next == 'S') && !replaced) {
                out += argument;
                replaced = true;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::uint16_t MessageBox(std::string_view text, std::uint16_t options) {
    return MessageBox(text, {}, options);
}

std::uint16_t MessageBox(std::string_view text, std::string_view argument, std::uint16_t options) {
    return runBox(Rect(0, 0, boxWidth, boxHeight), true, text, argument, options);
}

std::uint16_t MessageBoxRect(const Rect& bounds, std::string_view text, std::uint16_t options) {
    return MessageBoxRect(bounds, text, {}, options);
}

std::uint16_t MessageBoxRect(const Rect& bounds, std::string_view text, std::string_view argument,
                             std::uint16_t options) {
    return runBox(bounds, false, text, argument, options);
}

} // namespace ui
