/*
 * Reads one directory through the dos search into sorted entries. Both readers build their lists
 * locally, with search() driving a callback that filters and converts what is found. They hand the
 * result to the caller after the last step has succeeded, so on an error code the caller's entries
 * are unchanged.
 */
#include "platform/ui/directory_entries.h"

#include <algorithm>
#include <cctype>

#include "platform/dos/dos.h"

namespace ui {

namespace {

// Names differing only in case compare as equal, so their order among themselves is not fixed. The
// casts matter because tolower is undefined for negative char values.
bool lessNoCase(const DirectoryEntry& a, const DirectoryEntry& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char x, char y) {
                                            return std::tolower(static_cast<unsigned char>(x)) <
                                                   std::tolower(static_cast<unsigned char>(y));
                                        });
}

// Visits every entry of a search; errNoMoreFiles (nothing matches) is not a failure.
template <typename Visit>
std::uint16_t search(const std::string& pattern, std::uint8_t attributes, Visit visit) {
    // An overlong pattern is refused before the dos layer sees it.
    if (pattern.size() > dos::maxPath)
        return dos::errNameTooLong;
    dos::FindData found;
    std::uint16_t code = dos::findFirst(pattern.c_str(), attributes, found);
    while (code == 0) {
        visit(found);
        code = dos::findNext(found);
    }
    return code == dos::errNoMoreFiles ? 0 : code;
}

DirectoryEntry entryOf(const dos::FindData& found) {
    DirectoryEntry e;
    e.name = found.name;
    e.directory = (found.attributes & dos::attrDirectory) != 0;
    e.size = found.size;
    e.date = found.date;
    e.time = found.time;
    return e;
}

} // namespace

// An empty path becomes "/", so the readers below treat it as the root.
std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    return path;
}

bool hasWildcard(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

std::uint16_t readSubdirectories(const std::string& directory,
                                 std::vector<DirectoryEntry>& entries) {
    std::vector<DirectoryEntry> dirs;
    std::uint16_t code =
        search(withSlash(directory) + "*.*", dos::attrDirectory, [&](const dos::FindData& found) {
            std::string name = found.name;
            // The attribute is tested again here, so a plain file that the search returns is not
            // listed as a directory.
            if ((found.attributes & dos::attrDirectory) && name != "." && name != "..")
                dirs.push_back(entryOf(found));
        });
    if (code != 0)
        return code;
    std::sort(dirs.begin(), dirs.end(), lessNoCase);
    entries = std::move(dirs);
    return 0;
}

// With files b and A and a subdirectory c in "/x", the result is A, b, "..", c. The wildcard
// applies to the files alone; when none match, the parent and subdirectories are still listed.
std::uint16_t readDirectory(const std::string& directory, const std::string& wildcard,
                            std::vector<DirectoryEntry>& entries) {
    std::vector<DirectoryEntry> files;
    std::uint16_t code =
        search(withSlash(directory) + wildcard, 0, [&](const dos::FindData& found) {
            if (!(found.attributes & dos::attrDirectory))
                files.push_back(entryOf(found));
        });
    if (code != 0)
        return code;
    std::vector<DirectoryEntry> dirs;
    if (code = readSubdirectories(directory, dirs); code != 0)
        return code;
    std::sort(files.begin(), files.end(), lessNoCase);
    // Comparing the slashed form lets both "" and "/" count as the root. The parent is added after
    // the sort, which would otherwise move it among the files.
    if (withSlash(directory) != "/") {
        DirectoryEntry parent;
        parent.name = "..";
        parent.directory = true;
        files.push_back(parent);
    }
    files.insert(files.end(), dirs.begin(), dirs.end());
    entries = std::move(files);
    return 0;
}

} // namespace ui
