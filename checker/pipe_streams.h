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

// Standard input line by line through one large buffer. A line may be of any length; its LF
// and a CR before it are not part of it.
class Input {
public:
    // False at the end of the input.
    bool NextLine(std::string& line);

private:
    bool Fill();

    char buffer[ioBufferSize];
    std::size_t start = 0, end = 0;
};

} // namespace checker
