#include "checker/dictionary_search.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <string_view>
#include <thread>

#include <unistd.h>

#include "platform/dos/dos.h"
#include "spelling/spell_engine.h"

namespace checker {

namespace {

bool IsPlainFile(const std::string& path) {
    std::uint8_t attributes = 0;
    return !path.empty() && dos::getAttributes(path.c_str(), attributes) == 0 &&
           (attributes & (dos::attrDirectory | dos::attrVolume)) == 0;
}

std::string FullPath(const std::string& path) {
    char full[dos::maxPath + 1];
    if (dos::fullPath(path.c_str(), full, sizeof full) != 0)
        return path;
    return full;
}

} // namespace

std::string ExistingFile(const std::string& path) {
    return IsPlainFile(path) ? FullPath(path) : std::string();
}

std::string RunningProgramDirectory() {
    char directory[dos::maxPath + 1];
    return dos::programDirectory(directory, sizeof directory) == 0 ? directory : std::string();
}

// A dictionary name is used as it stands when it names a file; else its last component is
// looked for in the current directory, the program directory and each PATH directory.
std::string FindDictionary(const std::string& name, const std::string& programDirectory) {
    if (name.empty())
        return name;
    if (IsPlainFile(name))
        return FullPath(name);
    std::string base = name.substr(name.rfind('/') + 1);
    if (IsPlainFile(base))
        return FullPath(base);
    if (!programDirectory.empty() && IsPlainFile(programDirectory + base))
        return FullPath(programDirectory + base);
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (true) {
            std::size_t colon = rest.find(':');
            std::string_view entry = rest.substr(0, colon);
            // An empty entry stands for the current directory.
            std::string dir = entry.empty() ? std::string("./") : std::string(entry);
            if (dir.back() != '/')
                dir += '/';
            if (IsPlainFile(dir + base))
                return FullPath(dir + base);
            if (colon == std::string_view::npos)
                break;
            rest.remove_prefix(colon + 1);
        }
    }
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
