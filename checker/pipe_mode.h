#pragma once
// tarnwick's non-interactive modes: "-l" lists the unknown words of standard input, "-a" speaks
// the ispell pipe protocol that editors use, "-vv" prints the protocol's version line. Both
// modes find and open the dictionaries as the interactive checker does, without a screen.

namespace checker {

// Does the command line ask for a non-interactive mode, --help or --version?
bool IsPipeCommand(int argc, char** argv);

// Runs that mode on standard input and output; returns the exit code.
int RunPipeMode(int argc, char** argv);

} // namespace checker
