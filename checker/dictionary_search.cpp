#include "checker/dictionary_search.h"

#include <chrono>
#include <random>
#include <thread>

#include <unistd.h>

#include "platform/dos/file_names.h"
#include "spelling/spell_engine.h"

namespace checker {

std::string ExistingFile(const std::string& path) {
    return dos::isRegularFile(path) ? dos::expandPath(path) : std::string();
}

// A dictionary name is used as it stands when it names a file; else its last component is
// looked for in the current directory, the program directory and each PATH directory.
std::string FindDictionary(const std::string& name, const std::string& programDirectory) {
    if (name.empty())
        return name;
    if (dos::isRegularFile(name))
        return dos::expandPath(name);
    const std::string base = dos::namePart(name);
    if (dos::isRegularFile(base))
        return dos::expandPath(base);
    if (!programDirectory.empty() && dos::isRegularFile(programDirectory + base))
        return dos::expandPath(programDirectory + base);
    if (std::string found = dos::searchPath(base, dos::isRegularFile); !found.empty())
        return dos::expandPath(found);
    return name;
}

namespace {

using LockClock = std::chrono::steady_clock;
LockClock::time_point conflictStart;
LockClock::time_point lastAsked;

// Asked after every few failed attempts of one conflict. A gap of more than a second since the
// last question means the earlier conflict ended and this is a new one.
bool RetryWhileYoung(std::uint16_t, const char*) {
    const LockClock::time_point now = LockClock::now();
    if (now - lastAsked > std::chrono::seconds(1))
        conflictStart = now;
    lastAsked = now;
    return now - conflictStart < std::chrono::seconds(lockWaitSeconds);
}

// Sleeps the delay value in milliseconds, plus up to as much again at random, so that writers
// that collided do not keep colliding in step.
void SleepAWhile(std::uint16_t milliseconds) {
    static std::minstd_rand random(static_cast<unsigned>(getpid()));
    const unsigned jitter = milliseconds > 0 ? random() % (milliseconds + 1u) : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds + jitter));
}

} // namespace

void WaitOutLockConflicts(spelling::SpellEngine& engine) {
    engine.SetRetryPolicy(3, 20);
    engine.SetRetryHook(RetryWhileYoung);
    engine.SetDelayHook(SleepAWhile);
}

} // namespace checker
