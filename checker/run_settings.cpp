/*
 * Turns the command line into a run's settings, changing only what an argument mentions and
 * leaving the rest as the caller had it. Each argument is first tried as an existing file and only
 * then as an option, on an upper-cased copy; the first matching test wins, and what matches none
 * becomes the file name. The file system is reached only through the two service functions, so
 * both must be callable.
 */
#include "checker/run_settings.h"

#include <charconv>

namespace checker {

namespace {

std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

std::uint8_t ColourValue(const std::string& argument) {
    const std::size_t colon = argument.find(':');
    if (colon == std::string::npos)
        return 0;
    const char* first = argument.data() + colon + 1;
    const char* last = argument.data() + argument.size();
    long long value = 0;
    // from_chars reads a minus sign but no plus or leading blank, and reports overflow as an
    // error. Stopping before the end counts as failure too, so "/W:31x" gives 0.
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        return 0;
    // Numbers outside a byte wrap instead of failing: 300 becomes 44 and -1 becomes 255.
    return static_cast<std::uint8_t>(value & 0xFF);
}

void ParseArguments(const std::vector<std::string>& arguments, const ArgumentServices& services,
                    RunSettings& settings) {
    for (const std::string& argument : arguments) {
        if (services.fileExists(argument)) {
            settings.FileName = services.fullPath(argument);
            continue;
        }
        const std::string upper = UpperCase(argument);
        ColourSettings& colours = settings.colours;
        if (upper == "/NB") {
            settings.MakeBackup = false;
        } else if (Contains(upper, "/W:")) {
            colours.window = ColourValue(upper);
        } else if (Contains(upper, "/B:")) {
            colours.border = ColourValue(upper);
        } else if (Contains(upper, "/T:")) {
            colours.title = ColourValue(upper);
        } else if (Contains(upper, "/S:")) {
            colours.select = ColourValue(upper);
        } else if (Contains(upper, "/M:")) {
            colours.highlight = ColourValue(upper);
        } else if (Contains(upper, "/NI")) {
            settings.ShowSummary = false;
        } else if (Contains(upper, "/CQ")) {
            settings.SkipQuotedLines = false;
        } else if (Contains(upper, "/D:")) {
            // The name is taken from the original argument so that it keeps its case.
            const std::string name = argument.size() > 3 ? TrimBlanks(argument.substr(3)) : "";
            // A missing file or a blank name leaves the supplemental settings as they were.
            if (!name.empty() && services.fileExists(name)) {
                settings.supplementalName = services.fullPath(name);
                settings.supplementalNamed = true;
            }
        } else {
            // A later file argument replaces an earlier one, and the name need not exist.
            settings.FileName = services.fullPath(argument);
        }
    }
}

} // namespace checker
