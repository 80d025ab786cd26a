#pragma once
// The shell's program-wide hooks set for one test and taken back when the object goes.

#include <cstdint>

#include "shell/dialogs.h"

namespace ui {
class Group;
}

namespace test_support {

// The window the shell's dialogs run on, for the object's lifetime; none after, so that every
// dialog answers Cancel again.
class ScopedDialogHost {
public:
    ScopedDialogHost(ui::Group* desktop, std::uint16_t (*screenMode)()) {
        shell::setDialogHost(desktop, screenMode);
    }
    ~ScopedDialogHost() { shell::setDialogHost(nullptr, nullptr); }
    ScopedDialogHost(const ScopedDialogHost&) = delete;
    ScopedDialogHost& operator=(const ScopedDialogHost&) = delete;
};

} // namespace test_support
