/*
 * SetUp writes two main dictionaries and a supplemental one before each test. Tests open a chosen
 * set with Open, or all three with OpenAll, and read a failure from the two error members that
 * Open passes along.
 */
#pragma once
// An engine opened on the test dictionaries of data/ in a fresh temporary directory.

#include <memory>
#include <string>

#include "spelling/spell_engine.h"
#include "tests/spelling/spelling_fixture.h"

namespace spelling_test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        master =
            MakeMain(dir, "MASTER.SPL", FixtureLines("words.txt"), FixtureLines("frequent.txt"));
        names = MakeMain(dir, "NAMES.SPL", FixtureLines("names.txt"));
        supplemental = MakeSupplemental(dir, "AUXILARY.SPL", 200);
    }

    std::unique_ptr<spelling::SpellEngine> Open(const std::string& mainNames,
                                                const std::string& supplementalName) {
        // Neither value is a normal outcome, so a test can tell whether the engine reported
        // anything.
        errorCode = 0xFFFF;
        errorName = "unset";
        return spelling::SpellEngine::Open(mainNames, supplementalName, 100, 25, errorCode,
                                           errorName);
    }
    // Several main dictionaries go in one string, separated by a semicolon. A failed open is
    // recorded but null is still returned, so callers must check before using the engine.
    std::unique_ptr<spelling::SpellEngine> OpenAll() {
        auto engine = Open(master + ";" + names, supplemental);
        EXPECT_TRUE(engine) << errorCode << " " << errorName;
        return engine;
    }

    TempDir dir;
    std::string master, names, supplemental;
    std::uint16_t errorCode = 0;
    std::string errorName;
};

} // namespace spelling_test
