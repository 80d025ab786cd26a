/*
 * Finds the editor's help file and dictionary directory by existence tests, opening nothing. Both
 * lookups share one search that tries the current directory before PATH, and each takes the first
 * of its sources that yields a name.
 */
#include "shell/startup_paths.h"

#include <cstdlib>

#include "platform/dos/dos.h"
#include "platform/dos/file_names.h"

namespace shell {

std::string searchCurrentAndPath(const std::string& name) {
    if (dos::fileExists(name))
        return dos::expandPath(name);
    std::string found = dos::searchPath(name, dos::fileExists);
    return found.empty() ? found : dos::expandPath(found);
}

std::string locateHelpFile(const std::string& helpFileName) {
    if (dos::fileExists(helpFileName))
        return helpFileName;
    std::string found = searchCurrentAndPath("QUIBREN.HLP");
    return found.empty() ? dos::expandPath("") : found;
}

std::string dictionaryDirectory(const std::string& programDir) {
    std::string d;
    if (const char* zep = std::getenv("ZEPSPELL"))
        d = zep;
    if (d.empty())
        d = searchCurrentAndPath("MASTER.SPL");
    if (d.empty() && !programDir.empty() && dos::fileExists(programDir + "MASTER.SPL"))
        d = programDir;
    if (d.empty())
        return d;
    std::string dir = dos::directoryOf(d);
    d = dos::expandPath(dir.empty() ? std::string(".") : dir);
    // Dictionary names are joined straight onto this prefix, so it has to end in a slash; an empty
    // directory part was turned into "." before the expansion.
    if (d.empty() || d.back() != '/')
        d += '/';
    return d;
}

} // namespace shell
