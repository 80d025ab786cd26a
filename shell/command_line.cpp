#include "shell/command_line.h"

#include <algorithm>
#include <vector>

#include <sys/stat.h>

#include "platform/dos/dos.h"
#include "platform/dos/file_names.h"

namespace shell {

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool hasWildcards(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

bool namesExistingEntry(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

void openPattern(const std::string& pattern, int& autoLoadCount, CommandLineHost& host) {
    std::string dir = dos::directoryOf(pattern);
    dir = dir.empty() ? dos::expandPath(".") : dos::expandPath(dir);
    if (dir.back() != '/')
        dir += '/';
    // The directory's own order is no order to the user: the matches open sorted by the bytes
    // of their names, as a shell's glob sorts them under LC_ALL=C, so that past the limit it
    // is the first names that open. Only as many as can still open are kept, however many
    // files match.
    const std::size_t room =
        autoLoadCount < autoLoadLimit ? static_cast<std::size_t>(autoLoadLimit - autoLoadCount) : 1;
    std::vector<std::string> first; // sorted; char_traits<char> compares bytes as unsigned
    dos::FindData entry;
    for (std::uint16_t code = dos::findFirst(pattern.c_str(), dos::attrAll, entry); code == 0;
         code = dos::findNext(entry)) {
        const std::string name = entry.name;
        if (!isAutoLoadable(name, entry.attributes) ||
            (first.size() == room && name >= first.back()))
            continue;
        first.insert(std::upper_bound(first.begin(), first.end(), name), name);
        if (first.size() > room)
            first.pop_back();
    }
    for (const std::string& name : first) {
        host.openFile(dir + name);
        ++autoLoadCount;
        if (autoLoadCount >= autoLoadLimit) {
            host.tooManyFiles();
            break;
        }
    }
}

} // namespace

bool isAutoLoadable(const std::string& name, unsigned attributes) {
    constexpr unsigned refused = dos::attrDirectory | dos::attrReadOnly | dos::attrHidden |
                                 dos::attrSystem | dos::attrVolume;
    if ((attributes & refused) != 0 || name == "." || name == "..")
        return false;
    static const char* const programFiles[] = {".COM", ".EXE", ".OVR", ".OVL", ".VRM",
                                               ".BIN", ".SYS", ".HLP", ".CPI", ".DLL",
                                               ".LIB", ".BGI", ".CHR", ".ARC", ".ZIP"};
    std::string u = upper(name);
    for (const char* ext : programFiles)
        if (u.find(ext) != std::string::npos)
            return false;
    return true;
}

void processCommandLine(const std::vector<std::string>& args, int& autoLoadCount,
                        CommandLineHost& host) {
    if (!args.empty() && args.front() == "+") {
        autoLoadCount = 4;
        host.openSystemFiles();
        host.cascade();
        return;
    }
    for (const std::string& p : args) {
        // A parameter that names an existing file is a file, whatever characters it holds.
        if (namesExistingEntry(p) ||
            (!hasWildcards(p) && upper(dos::namePart(p)).find("SPELL") == std::string::npos)) {
            host.openFile(p);
            ++autoLoadCount;
        } else if (upper(dos::namePart(p)).find("SPELL") == std::string::npos) {
            openPattern(p, autoLoadCount, host);
        }
        host.cascade();
    }
}

} // namespace shell
