// tarnwick: the pipe and list modes for editors and scripts, or the interactive checker for
// the file named on the command line.

#include <cstdio>

#include "checker/interactive_main.h"
#include "checker/pipe_mode.h"

int main(int argc, char** argv) {
    if (checker::IsPipeCommand(argc, argv))
        return checker::RunPipeMode(argc, argv);
    if (argc < 2) {
        std::fputs("tarnwick: name a file to check, or give -a or -l (see --help)\n", stderr);
        return 255;
    }
    return checker::RunInteractive(argc, argv);
}
