// tarnwick: the pipe and list modes for editors and scripts, or the interactive checker for
// the file named on the command line.

#include <cstdio>

#include "checker/pipe_mode.h"

int main(int argc, char** argv) {
    if (checker::IsPipeCommand(argc, argv))
        return checker::RunPipeMode(argc, argv);
    // The interactive check of the file named on the command line goes here.
    std::fputs("tarnwick: give -a or -l (see --help)\n", stderr);
    return 255;
}
