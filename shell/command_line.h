#pragma once
// The editor's command line: file names and wildcard patterns to open, "+" for the system files,
// and parameters whose file name holds "SPELL" left alone.

#include <string>
#include <vector>

namespace shell {

// What processing the command line asks of the application.
class CommandLineHost {
public:
    virtual ~CommandLineHost() = default;
    virtual void openFile(const std::string& name) = 0;
    virtual void openSystemFiles() = 0;
    virtual void cascade() = 0;
    // "Cannot auto-load more than 16 files", once per pattern that reaches the limit.
    virtual void tooManyFiles() = 0;
};

constexpr int autoLoadLimit = 16;

// Whether a directory entry found by a pattern is one the editor would open.
bool isAutoLoadable(const std::string& name, unsigned attributes);

// Handles args (the parameters after the program name) and adds to autoLoadCount the number of
// files opened (4 for "+").
void processCommandLine(const std::vector<std::string>& args, int& autoLoadCount,
                        CommandLineHost& host);

} // namespace shell
