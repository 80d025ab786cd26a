#pragma once
// Standard input and output of the pipe and list modes through large buffers, so that a
// whole book passes in few system calls while an editor still gets each answer at once.

#include <cstddef>
#include <string>
#include <string_view>

namespace checker {

constexpr std::size_t ioBufferSize = 1 << 16;

// Standard output through one large buffer; written out when full and on Flush, which the
// protocol calls when an answer is complete.
class Output {
public:
    void Put(std::string_view s);
    void Put(char c) { Put(std::string_view(&c, 1)); }
    void PutNumber(unsigned long n);
    // False once a write has failed (the reader went away, the disk is full).
    bool Flush();

private:
    char buffer[ioBufferSize];
    std::size_t used = 0;
    bool failed = false;
};

// Standard input line by line through one large buffer, in pieces of bounded size, so that
// memory stays the same however long a line is. A line's LF and a CR before it are not part
// of it.
class Input {
public:
    // The next piece of the current line, at most `limit` bytes: the rest of the line when it
    // fits, otherwise cut after its last blank (space or tab), or when it has none at the
    // limit, moved back to the start of a UTF-8 sequence that the limit would cut; `ended`
    // tells whether the line ends with this piece. False at the end of the input.
    bool NextPiece(std::string& piece, bool& ended, std::size_t limit);

private:
    bool Fill();

    char buffer[ioBufferSize];
    std::size_t start = 0, end = 0;
    std::string carry;    // the part of a line after the last cut, not yet given out
    bool midLine = false; // a piece of a line that goes on was given out
};

} // namespace checker
