// tarnwick: the pipe and list modes for editors and scripts, or the interactive checker for
// the file named on the command line.

#include "checker/interactive_main.h"
#include "checker/pipe_mode.h"
#include "platform/screen/signals.h"

int main(int argc, char** argv) {
    screen::ignoreFileSizeSignal();
    if (checker::IsPipeCommand(argc, argv))
        return checker::RunPipeMode(argc, argv);
    return checker::RunInteractive(argc, argv);
}
