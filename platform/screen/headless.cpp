#include "platform/screen/headless.h"

namespace screen {

HeadlessDevice::HeadlessDevice(int cols, int rows, DecoderOptions options)
    : virt(cols, rows)
    , decoder(options) {}

Event HeadlessDevice::poll(int) {
    ++idle;
    return Event{};
}
std::uint8_t HeadlessDevice::shiftState() {
    return shift;
}
void HeadlessDevice::delay(int ms) {
    clock += ms > 0 ? ms : 0;
}
void HeadlessDevice::suspend() {
    isSuspended = true;
}
void HeadlessDevice::resume() {
    isSuspended = false;
}
void HeadlessDevice::pushKey(std::uint16_t, std::uint8_t) {}
void HeadlessDevice::pushText(std::string_view) {}
void HeadlessDevice::pushBytes(std::string_view) {}
void HeadlessDevice::pushMouse(const MouseEvent&) {}
void HeadlessDevice::pushResize(int, int) {}
void HeadlessDevice::pushTerminate(int) {}
std::string HeadlessDevice::rowText(int, bool) const {
    return {};
}
std::string HeadlessDevice::rowUtf8(int, bool) const {
    return {};
}
std::string HeadlessDevice::screenUtf8() const {
    return {};
}

} // namespace screen
