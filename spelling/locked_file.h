#pragma once
// The file layer under the spelling engine: DOS primitives that answer with a DOS code and never
// retry, and the Shared* operations on a LockedFile that retry while another process holds the
// file or region, keep the engine's one pending error and ask the host once the silent retries
// are used up. Dictionaries may sit on a drive that several users share; only the byte at offset
// 84 of the supplemental dictionary is ever locked.

#include <cstddef>
#include <cstdint>

#include "platform/dos/dos.h"

namespace spelling {

// Answers true to go on retrying a lock conflict on the file.
using RetryHook = bool (*)(std::uint16_t handle, const char* path);
// Called before each retry with the engine's delay value.
using DelayHook = void (*)(std::uint16_t delay);

// The engine's pending error and retry settings, which every Shared* operation reads and
// writes. The engine owns one; the layer is given it by reference.
struct RetryState {
    std::uint16_t pendingError = 0; // 0 = none; the first error stays until the engine closes
    std::uint16_t maxRetries = 3;   // silent retries before the retry hook is asked
    std::uint16_t retryCounter = 0; // retries made in the current conflict
    std::uint16_t delayValue = 500; // handed to the delay hook; the editor takes it as ms
    DelayHook delayHook = nullptr;
    RetryHook retryHook = nullptr;
};

// One open dictionary file.
struct LockedFile {
    std::uint16_t handle = 0; // 0 = not open
    bool locking = false;     // byte-range locks are really issued for this file
    // Full path, NUL-terminated; also the name the retry question shows. A path is never cut:
    // one that does not fit fails the open.
    char path[dos::maxPath + 1] = {};
};

// Major * 256 + minor, read once at start.
extern const std::uint16_t DosVersion;

constexpr std::uint8_t openShared = dos::openReadWrite | dos::shareDenyNone; // 42h
constexpr std::uint16_t ErrShortWrite = 101;

std::uint16_t DosOpen(const char* path, std::uint8_t mode, std::uint16_t& handle);
std::uint16_t DosRead(std::uint16_t handle, void* buffer, std::uint16_t count,
                      std::uint16_t& actual);
// 101 when fewer bytes than asked were stored; a count of 0 truncates at the position.
std::uint16_t DosWrite(std::uint16_t handle, const void* buffer, std::uint16_t count);
std::uint16_t DosClose(std::uint16_t handle);
// Commit, else (or when that fails) duplicate the handle and close the duplicate.
std::uint16_t DosCommit(std::uint16_t handle);
std::uint16_t DosSeek(std::uint16_t handle, std::uint32_t offset);
// Room for the file to grow to size bytes, taken before a write that must not fall short.
std::uint16_t DosReserve(std::uint16_t handle, std::uint32_t size);
// End offset, position unchanged; 65535 when it cannot be had.
std::uint32_t DosFileSize(std::uint16_t handle);
std::uint16_t DosExtendedError(std::uint8_t& errorClass, std::uint8_t& action, std::uint8_t& locus);
// False only when the file system offers no byte-range locks at all.
bool DosShareInstalled(std::uint16_t handle);
std::uint16_t DosLock(std::uint16_t handle, std::uint32_t offset, std::uint32_t length);
std::uint16_t DosUnlock(std::uint16_t handle, std::uint32_t offset, std::uint32_t length);

// Decides after an attempt whether to try again, counting retries of a lock conflict and asking
// the retry hook once the silent ones are used up.
bool ShouldRetry(RetryState& state, LockedFile& file);

void SharedOpen(RetryState& state, LockedFile& file, const char* path, std::uint8_t mode,
                bool wantLocking);
void SharedClose(RetryState& state, LockedFile& file);
void SharedSeek(RetryState& state, LockedFile& file, std::uint32_t offset);
// actual is written only when the read succeeds.
void SharedRead(RetryState& state, LockedFile& file, void* buffer, std::uint16_t count,
                std::uint16_t& actual);
void SharedWrite(RetryState& state, LockedFile& file, const void* buffer, std::uint16_t count);
void SharedCommit(RetryState& state, LockedFile& file);
void SharedTruncate(RetryState& state, LockedFile& file);
// Makes room for the file to grow to size bytes; a full disk is 39 (errDiskFull) and leaves
// the file as it was.
void SharedReserve(RetryState& state, LockedFile& file, std::uint32_t size);
// True when no error is pending afterwards; locks only when the file's locking flag is set.
bool SharedLock(RetryState& state, LockedFile& file, std::uint32_t offset, std::uint32_t length);
void SharedUnlock(RetryState& state, LockedFile& file, std::uint32_t offset, std::uint32_t length);

} // namespace spelling
