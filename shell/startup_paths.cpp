#include "shell/startup_paths.h"

#include <cstdlib>

#include <unistd.h>

#include "platform/dos/dos.h"

namespace shell {

bool fileExists(const std::string& name) {
    if (name.empty() || name.find_first_of("?*") != std::string::npos)
        return false;
    dos::FindData data;
    return dos::findFirst(name.c_str(), dos::attrAll, data) == 0;
}

std::string programDirectory() {
    char directory[dos::maxPath + 1];
    return dos::programDirectory(directory, sizeof directory) == 0 ? directory : std::string();
}

std::string searchCurrentAndPath(const std::string& name) {
    if (fileExists(name))
        return expandPath(name);
    const char* path = std::getenv("PATH");
    if (!path)
        return std::string();
    std::string list = path;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string dir = list.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir.back() == '/' ? dir + name : dir + "/" + name;
            if (fileExists(candidate))
                return expandPath(candidate);
        }
        start = end + 1;
    }
    return std::string();
}

std::string locateHelpFile(const std::string& helpFileName) {
    if (fileExists(helpFileName))
        return helpFileName;
    std::string found = searchCurrentAndPath("QUIBREN.HLP");
    return found.empty() ? expandPath("") : found;
}

std::string dictionaryDirectory(const std::string& programDir) {
    std::string d;
    if (const char* zep = std::getenv("ZEPSPELL"))
        d = zep;
    if (d.empty())
        d = searchCurrentAndPath("MASTER.SPL");
    if (d.empty() && !programDir.empty() && fileExists(programDir + "MASTER.SPL"))
        d = programDir;
    if (d.empty())
        return d;
    std::string dir = directoryOf(d);
    d = expandPath(dir.empty() ? std::string(".") : dir);
    if (d.empty() || d.back() != '/')
        d += '/';
    return d;
}

} // namespace shell
