// espell_lock_holder FILE: takes the supplemental dictionary's add lock (one byte at offset 84)
// the way another user's program would, says "locked" on standard output, and holds it until
// standard input ends. For the editor's tmux runs.

#include <cstdint>
#include <cstdio>

#include <unistd.h>

#include "platform/dos/dos.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: espell_lock_holder FILE\n");
        return 2;
    }
    std::uint16_t handle = 0;
    if (std::uint16_t e = dos::openFile(argv[1], 0x42, handle)) {
        std::fprintf(stderr, "espell_lock_holder: cannot open %s (%u)\n", argv[1], e);
        return 1;
    }
    if (std::uint16_t e = dos::lockRegion(handle, 84, 1)) {
        std::fprintf(stderr, "espell_lock_holder: cannot lock %s (%u)\n", argv[1], e);
        return 1;
    }
    std::puts("locked");
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}
