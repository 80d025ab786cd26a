#include "platform/screen/renderer.h"

namespace screen {

void Renderer::render(const Screen& screen, std::string& out) {
    (void)screen;
    (void)out;
}

void Renderer::invalidate() {
    shown.clear();
}

void Renderer::moveTo(int, int, std::string&) {}
void Renderer::setPen(std::uint8_t, bool, std::string&) {}

} // namespace screen
