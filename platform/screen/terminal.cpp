#include "platform/screen/terminal.h"

namespace screen {

struct Terminal::Impl {};

std::unique_ptr<Terminal> Terminal::open(const TerminalOptions&, std::string& error) {
    error = "the terminal device is not built yet";
    return nullptr;
}

Terminal::Terminal(std::unique_ptr<Impl> p)
    : impl(std::move(p)) {}
Terminal::~Terminal() = default;

Screen& Terminal::screen() {
    static Screen s;
    return s;
}
Event Terminal::poll(int) {
    return Event{};
}
std::uint8_t Terminal::shiftState() {
    return 0;
}
void Terminal::flush() {}
void Terminal::invalidate() {}
std::uint64_t Terminal::nowMs() {
    return 0;
}
void Terminal::delay(int) {}
void Terminal::bell() {}
void Terminal::suspend() {}
void Terminal::resume() {}
bool Terminal::monochrome() const {
    return false;
}
void Terminal::stopJob() {}
bool Terminal::kittyKeyboard() const {
    return false;
}
void Terminal::setLastWords(void (*)(int)) {}

} // namespace screen
