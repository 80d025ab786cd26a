// tarnwick: the pipe and list modes for editors and scripts, or the interactive checker for
// the file named on the command line.

#include <csignal>

#include "checker/interactive_main.h"
#include "checker/pipe_mode.h"

int main(int argc, char** argv) {
    // Past a file size limit a write fails with EFBIG and is reported like a full disk,
    // instead of the signal killing the program with the terminal left raw.
    std::signal(SIGXFSZ, SIG_IGN);
    if (checker::IsPipeCommand(argc, argv))
        return checker::RunPipeMode(argc, argv);
    return checker::RunInteractive(argc, argv);
}
