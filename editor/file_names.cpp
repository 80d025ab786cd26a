/*
 * Cuts paths at their last "/" and expands names through the dos layer, keeping no state between
 * calls.
 */
#include "editor/file_names.h"

#include "platform/dos/dos.h"

namespace editor {

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    // The slash stays here, so "a/b.txt" gives "a/" and joining namePart's "b.txt" restores the
    // path.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string namePart(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string expandPath(const std::string& name) {
    char full[dos::maxPath + 1];
    if (dos::fullPath(name.c_str(), full, sizeof full) != 0)
        return name;
    return full;
}

} // namespace editor
