#include "checker/pipe_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "platform/unicode/unicode.h"

namespace checker {

void Output::Put(std::string_view s) {
    while (!s.empty()) {
        std::size_t n = std::min(s.size(), sizeof buffer - used);
        std::memcpy(buffer + used, s.data(), n);
        used += n;
        s.remove_prefix(n);
        if (used == sizeof buffer)
            Flush();
    }
}

void Output::PutNumber(unsigned long n) {
    char digits[24];
    int len = std::snprintf(digits, sizeof digits, "%lu", n);
    Put(std::string_view(digits, static_cast<std::size_t>(len)));
}

bool Output::Flush() {
    std::size_t done = 0;
    while (done < used && !failed) {
        ssize_t n = ::write(STDOUT_FILENO, buffer + done, used - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            failed = true;
        else
            done += static_cast<std::size_t>(n);
    }
    used = 0;
    return !failed;
}

bool Input::NextPiece(std::string& piece, bool& ended, std::size_t limit) {
    // Both buffers keep their room from one piece to the next: nothing is allocated per line.
    if (piece.capacity() < limit)
        piece.reserve(limit);
    if (carry.capacity() < limit)
        carry.reserve(limit);
    piece.assign(carry);
    carry.clear();
    for (;;) {
        if (start == end && !Fill()) {
            if (!piece.empty() && piece.back() == '\r')
                piece.pop_back();
            // A last line without its LF still counts, and so does the end of a line given
            // out in pieces; a lone CR after the last LF is no line.
            const bool line = !piece.empty() || midLine;
            midLine = false;
            ended = true;
            return line;
        }
        const char* from = buffer + start;
        std::size_t room = limit > piece.size() ? limit - piece.size() : 0;
        std::size_t look = std::min(end - start, room);
        const char* nl = static_cast<const char*>(std::memchr(from, '\n', look));
        if (nl == nullptr && look == end - start && look < room) {
            piece.append(from, look);
            start = end;
            continue;
        }
        if (nl != nullptr) {
            piece.append(from, static_cast<std::size_t>(nl - from));
            start += static_cast<std::size_t>(nl - from) + 1;
            if (!piece.empty() && piece.back() == '\r')
                piece.pop_back();
            midLine = false;
            ended = true;
            return true;
        }
        // The piece is full and the line goes on: cut after its last blank, or where no
        // UTF-8 sequence is cut in two, nor a CR from the LF that may follow it.
        piece.append(from, look);
        start += look;
        std::size_t blank = piece.find_last_of(" \t");
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
        std::size_t cut = piece.size() - unicode::cutTail(bytes, piece.size());
        if (cut == piece.size() && piece.back() == '\r')
            --cut;
        if (blank != std::string::npos)
            cut = blank + 1;
        if (cut > 0 && cut < piece.size()) {
            carry.assign(piece, cut, std::string::npos);
            piece.resize(cut);
        }
        midLine = true;
        ended = false;
        return true;
    }
}

bool Input::Fill() {
    start = end = 0;
    for (;;) {
        ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        end = static_cast<std::size_t>(n);
        return true;
    }
}

} // namespace checker
