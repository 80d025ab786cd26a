#include "checker/pipe_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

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

bool Input::NextLine(std::string& line) {
    line.clear();
    for (;;) {
        if (start == end && !Fill()) {
            // A last line without its LF still counts.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return !line.empty();
        }
        const char* from = buffer + start;
        const char* nl = static_cast<const char*>(std::memchr(from, '\n', end - start));
        if (nl == nullptr) {
            line.append(from, end - start);
            start = end;
            continue;
        }
        line.append(from, static_cast<std::size_t>(nl - from));
        start += static_cast<std::size_t>(nl - from) + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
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
