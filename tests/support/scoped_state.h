#pragma once
// Program-wide state changed for one test and put back as it was when the object goes: a
// variable, the current directory. No test resets one by hand, and a failed assertion that
// leaves the test early cannot leave it changed.

#include <string>
#include <type_traits>
#include <utility>

#include <unistd.h>

#include <gtest/gtest.h>

namespace test_support {

template <class T> class ScopedValue {
public:
    // Only remembers the value; the test may change the variable freely.
    explicit ScopedValue(T& variable)
        : target(variable)
        , saved(variable) {}
    // Remembers the value, then sets the variable to value.
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : ScopedValue(variable) {
        target = std::move(value);
    }
    ~ScopedValue() { target = std::move(saved); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target;
    T saved;
};

// The current directory changed for one test (to directory, when given) and put back when the
// object goes.
class ScopedCurrentDirectory {
public:
    ScopedCurrentDirectory() {
        char here[4096];
        if (::getcwd(here, sizeof here) != nullptr)
            saved = here;
        else
            ADD_FAILURE() << "the current directory cannot be read";
    }
    explicit ScopedCurrentDirectory(const std::string& directory)
        : ScopedCurrentDirectory() {
        if (::chdir(directory.c_str()) != 0)
            ADD_FAILURE() << "cannot change to " << directory;
    }
    ~ScopedCurrentDirectory() {
        // Back to where the test began; where that is gone, to the root, so that the tests
        // after it start in a directory that stands.
        if (saved.empty() || ::chdir(saved.c_str()) != 0)
            (void)::chdir("/");
    }
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    std::string saved;
};

} // namespace test_support
