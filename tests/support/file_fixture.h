#pragma once
// A fixture with a folder of the test's own for the files it loads and saves, and the short
// names the tests use for them: at(name) is the path, put writes it, get reads it back and
// exists tells whether anything stands there.

#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace test_support {

class FileFixture : public ::testing::Test {
public:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    std::string at(const std::string& name) const { return temp.file(name); }
    void put(const std::string& name, const std::string& bytes) const { temp.write(name, bytes); }
    std::string get(const std::string& name) const { return temp.read(name); }
    bool exists(const std::string& name) const { return ::access(at(name).c_str(), F_OK) == 0; }

    TempDir temp;
    std::string dir = temp.path;
};

} // namespace test_support
