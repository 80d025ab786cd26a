#pragma once
// A folder of the test's own for the files an editor test loads and saves, with the short
// names the tests use: at(name) is its path, put writes it, get reads it back.

#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace editor_test {

class FileFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    std::string at(const std::string& name) const { return temp.file(name); }
    void put(const std::string& name, const std::string& bytes) const { temp.write(name, bytes); }
    std::string get(const std::string& name) const { return temp.read(name); }

    test_support::TempDir temp;
    std::string dir = temp.path;
};

} // namespace editor_test
