#pragma once
// Finding the dictionaries of the pipe and list modes as the checker's start-up finds them:
// a name that is a file is used as it is, else its last component is looked for in the
// current directory, the program directory and each directory of PATH.

#include <string>

namespace checker {

// The full path of path when it names an existing file that is not a directory, else "".
std::string ExistingFile(const std::string& path);
// The directory of the running program with a trailing "/", or "" when unknown.
std::string RunningProgramDirectory();
// The full path the name resolves to, or the name unchanged when no file is found.
std::string FindDictionary(const std::string& name, const std::string& programDirectory);

} // namespace checker
