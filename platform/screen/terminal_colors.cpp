/*
 * Decides whether a display counts as monochrome, and maps a PC attribute to text attributes for
 * such a display. The decision runs from monochromeDisplay to terminalColors, which finds a
 * terminfo file, and on to terminfoColors, which parses its bytes. A result of -1 means nothing
 * could be learned and makes the terminal's name decide, while 0 is a real answer: no colours.
 * monochromeLook stands apart from that path and works only from its arguments.
 */
#include "platform/screen/terminal_colors.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace screen {
namespace {

constexpr int maxColorsIndex = 13; // position of max_colors among the numbers
constexpr std::size_t maxEntrySize = 1 << 20;

// Little-endian and unsigned, so a negative short shows up as 0x8000 or more. The caller must have
// checked that at + 1 lies inside d.
int readShort(std::string_view d, std::size_t at) {
    return static_cast<std::uint8_t>(d[at]) | (static_cast<std::uint8_t>(d[at + 1]) << 8);
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An oversized file counts as unreadable, so terminalColors goes on to its next candidate.
    return out.size() <= maxEntrySize;
}

} // namespace

int terminfoColors(std::string_view d) {
    if (d.size() < 12)
        return -1;
    const int magic = readShort(d, 0);
    int numberSize;
    if (magic == 0432)
        numberSize = 2;
    else if (magic == 01036)
        numberSize = 4;
    else
        return -1;
    const int nameSize = readShort(d, 2);
    const int boolCount = readShort(d, 4);
    const int numberCount = readShort(d, 6);
    // Counts are signed shorts; a negative one is a broken entry.
    if (nameSize >= 0x8000 || boolCount >= 0x8000 || numberCount >= 0x8000)
        return -1;
    // With 20 bytes of names and 37 booleans this is 12 + 20 + 37 = 69, moved up to 70. max_colors
    // then sits at 70 + 13 * 2 = 96 in a 16-bit entry and at 70 + 13 * 4 = 122 in a 32-bit one.
    std::size_t at = 12 + static_cast<std::size_t>(nameSize) + boolCount;
    if (at % 2 != 0)
        ++at; // numbers start on an even byte
    // A number table may end early. This comes before the size check, so that a short but valid
    // entry gives 0 and not -1.
    if (numberCount <= maxColorsIndex)
        return 0;
    const std::size_t pos = at + static_cast<std::size_t>(maxColorsIndex) * numberSize;
    if (pos + numberSize > d.size())
        return -1;
    // Held in 64 bits so that 0xFFFFFFFF stays positive and can be compared with absent.
    std::int64_t value = readShort(d, pos);
    if (numberSize == 4)
        value |= static_cast<std::int64_t>(readShort(d, pos + 2)) << 16;
    // Absent (-1) and cancelled (-2) numbers: no colours.
    const std::int64_t absent = numberSize == 2 ? 0xFFFF : 0xFFFFFFFF;
    if (value == absent || value == absent - 1)
        return 0;
    if (numberSize == 2 && value >= 0x8000)
        return 0;
    return static_cast<int>(value > 1 << 24 ? 1 << 24 : value);
}

int terminalColors(const std::string& term) {
    // A name with a slash could reach outside the terminfo folders.
    if (term.empty() || term.find('/') != std::string::npos || term == "." || term == "..")
        return -1;
    std::vector<std::string> dirs;
    if (const char* t = std::getenv("TERMINFO"); t && *t)
        dirs.emplace_back(t);
    if (const char* h = std::getenv("HOME"); h && *h)
        dirs.push_back(std::string(h) + "/.terminfo");
    if (const char* list = std::getenv("TERMINFO_DIRS"); list && *list) {
        std::string s(list);
        std::size_t from = 0;
        // The <= lets a trailing colon yield one last empty part: "/a:" gives "/a" and then the
        // default folder.
        while (from <= s.size()) {
            const std::size_t to = s.find(':', from);
            const std::string part = s.substr(from, to == std::string::npos ? to : to - from);
            dirs.push_back(part.empty() ? "/usr/share/terminfo" : part);
            if (to == std::string::npos)
                break;
            from = to + 1;
        }
    }
    for (const char* d : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
        dirs.emplace_back(d);
    char hex[3];
    static const char digits[] = "0123456789abcdef";
    const auto first = static_cast<unsigned char>(term[0]);
    hex[0] = digits[first >> 4];
    hex[1] = digits[first & 15];
    hex[2] = '\0';
    // The first file that can be read settles the search, even when its content then parses to -1.
    // For "xterm" the two names tried in each folder are x/xterm and 78/xterm.
    for (const std::string& dir : dirs) {
        std::string data;
        // Most systems file entries under their first letter; some under its hex code.
        if (readFile(dir + "/" + term[0] + "/" + term, data) ||
            readFile(dir + "/" + hex + "/" + term, data))
            return terminfoColors(data);
    }
    return -1;
}

bool monochromeDisplay(const char* noColor, const char* term) {
    if (noColor != nullptr && noColor[0] != '\0')
        return true;
    const std::string t = term ? term : "";
    // An entry that was found outranks the name: a "vt" terminal whose entry lists 8 colours is
    // not monochrome.
    if (const int colors = terminalColors(t); colors >= 0)
        return colors < 8;
    return t.empty() || t == "dumb" || t.rfind("vt", 0) == 0 ||
           (t.size() > 2 && t.compare(t.size() - 2, 2, "-m") == 0) ||
           t.find("-mono") != std::string::npos;
}

MonoLook monochromeLook(std::uint8_t attr, bool blinkBit) {
    // Grey levels: 0 black, 1 dark (blue, red, magenta, brown, dark grey), 2 middle (green,
    // cyan, the light ones of blue, red and magenta), 3 light (light grey and the bright rest).
    static constexpr std::uint8_t grey[16] = {0, 1, 2, 2, 1, 1, 1, 3, 1, 2, 3, 3, 2, 2, 3, 3};
    const int fg = attr & 0x0F;
    // Bit 7 is either blink or a bright background, never both: 0x87 is background 8 without
    // blinkBit, and background 0 with blink on when it is set.
    const int bg = ((attr >> 4) & 7) | (!blinkBit && (attr & 0x80) ? 8 : 0);
    MonoLook look;
    // A light background is reverse even under equally light text: 0x7F gives reverse and bold,
    // while 0x1F gives only bold.
    look.reverse = grey[bg] == 3 || grey[bg] > grey[fg];
    look.bold = fg >= 9;
    look.faint = fg == 8 && bg == 0;
    look.underline = (fg & 7) == 1;
    look.blink = blinkBit && (attr & 0x80) != 0;
    return look;
}

} // namespace screen
