#pragma once
// Finding the dictionaries of the pipe and list modes as the checker's start-up finds them:
// a name that is a file is used as it is, else its last component is looked for in the
// current directory, the program directory and each directory of PATH.

#include <string>

namespace spelling {
class SpellEngine;
}

namespace checker {

// The full path of path when it names a file (dos::isRegularFile), else "".
std::string ExistingFile(const std::string& path);
// The full path the name resolves to, or the name unchanged when no file is found.
std::string FindDictionary(const std::string& name, const std::string& programDirectory);

// Lets the engine wait out another program's lock on the supplemental dictionary instead of
// giving up after a few immediate retries, which would lose the word being added: retries are
// spaced by a short sleep and go on for up to lockWaitSeconds of one conflict, then fail.
constexpr int lockWaitSeconds = 30;
void WaitOutLockConflicts(spelling::SpellEngine& engine);

} // namespace checker
