#pragma once
// An environment variable changed for one test and put back as it was when the object goes.

#include <cstdlib>
#include <string>

namespace test_support {

class ScopedVariable {
public:
    // Only remembers the variable; the test may change it freely.
    explicit ScopedVariable(const char* variable)
        : name(variable) {
        const char* old = std::getenv(name);
        hadValue = old != nullptr;
        if (hadValue)
            saved = old;
    }
    // Remembers the variable, then sets it to value, or unsets it when value is null.
    ScopedVariable(const char* variable, const char* value)
        : ScopedVariable(variable) {
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (hadValue)
            ::setenv(name, saved.c_str(), 1);
        else
            ::unsetenv(name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name;
    bool hadValue = false;
    std::string saved;
};

} // namespace test_support
