/*
 * Runs each operation on a dictionary file through a loop that repeats it on a lock conflict and
 * records the outcome in the caller's RetryState. The Dos* functions make the plain calls and
 * return a code; the Shared* functions pass them as attempts to WithRetry, which does nothing once
 * an error is pending, or to HeldAside, which runs regardless. A caller can therefore issue
 * several operations in a row and look at pendingError once at the end. SharedOpen comes first,
 * since it sets the handle and the locking flag that the others use.
 */
#include "spelling/locked_file.h"

#include <cstring>

namespace spelling {

const std::uint16_t DosVersion = dos::version();

std::uint16_t DosOpen(const char* path, std::uint8_t mode, std::uint16_t& handle) {
    return dos::openFile(path, mode, handle);
}

std::uint16_t DosRead(std::uint16_t handle, void* buffer, std::uint16_t count,
                      std::uint16_t& actual) {
    std::size_t got = 0;
    std::uint16_t code = dos::readFile(handle, buffer, count, got);
    if (code == 0)
        actual = static_cast<std::uint16_t>(got);
    return code;
}

std::uint16_t DosWrite(std::uint16_t handle, const void* buffer, std::uint16_t count) {
    std::size_t written = 0;
    if (std::uint16_t code = dos::writeFile(handle, buffer, count, written); code != 0)
        return code;
    // A write may report success and still store too little, so the shortfall is turned into a
    // code that can become pending like any other. A truncating call with count 0 compares 0 with
    // 0 and succeeds.
    return written < count ? ErrShortWrite : 0;
}

std::uint16_t DosClose(std::uint16_t handle) {
    return dos::closeFile(handle);
}

std::uint16_t DosCommit(std::uint16_t handle) {
    if (DosVersion >= 0x0330 && dos::commitFile(handle) == 0)
        return 0;
    std::uint16_t copy = 0;
    // On DOS, closing a duplicate handle brings the file's data and directory entry up to date
    // while the original handle stays open.
    if (std::uint16_t code = dos::duplicateHandle(handle, copy); code != 0)
        return code;
    return dos::closeFile(copy);
}

std::uint16_t DosSeek(std::uint16_t handle, std::uint32_t offset) {
    std::uint32_t position = 0;
    return dos::seekFile(handle, offset, dos::SeekFrom::Start, position);
}

std::uint16_t DosReserve(std::uint16_t handle, std::uint32_t size) {
    return dos::reserveSpace(handle, size);
}

std::uint32_t DosFileSize(std::uint16_t handle) {
    std::uint32_t size = 0;
    if (dos::fileSize(handle, size) != 0)
        return 65535;
    return size;
}

std::uint16_t DosExtendedError(std::uint8_t& errorClass, std::uint8_t& action,
                               std::uint8_t& locus) {
    if (DosVersion < 0x0300)
        return 0;
    return dos::extendedError(errorClass, action, locus);
}

bool DosShareInstalled(std::uint16_t handle) {
    // The zero-length lock is only a probe. Any code but "invalid function", even a refusal, shows
    // that the call is supported.
    return dos::lockRegion(handle, 0, 0) != dos::errInvalidFunction;
}

std::uint16_t DosLock(std::uint16_t handle, std::uint32_t offset, std::uint32_t length) {
    return dos::lockRegion(handle, offset, length);
}

std::uint16_t DosUnlock(std::uint16_t handle, std::uint32_t offset, std::uint32_t length) {
    return dos::unlockRegion(handle, offset, length);
}

// The counter doubles as the answer: above zero means try again. With maxRetries 3, conflicts
// raise it to 1, 2 and 3, and the fourth asks the hook. A yes sets it to 1, so the attempts at 2
// and 3 follow silently before the next question; a no, or no hook, ends the retries.
bool ShouldRetry(RetryState& state, LockedFile& file) {
    bool conflict = false;
    if (state.pendingError != 0) {
        std::uint8_t errorClass = 0, action = 0, locus = 0;
        // Before DOS 3 there is no class, and so no way to tell a lock conflict.
        if (DosExtendedError(errorClass, action, locus) != 0 && errorClass == dos::classLocked)
            conflict = true;
    }
    if (!conflict) {
        // Success and errors of other kinds both land here, so the next conflict starts with its
        // full number of silent retries.
        state.retryCounter = 0;
    } else if (state.retryCounter < state.maxRetries) {
        ++state.retryCounter;
    } else if (state.retryHook != nullptr) {
        state.retryCounter = state.retryHook(file.handle, file.path) ? 1 : 0;
    } else {
        state.retryCounter = 0;
    }
    if (state.retryCounter > 0 && state.delayHook != nullptr)
        state.delayHook(state.delayValue);
    return state.retryCounter > 0;
}

namespace {

// The common shape of the retrying operations: skip while an error is pending, else try until
// an attempt succeeds or ShouldRetry gives up; the last attempt's result stays pending.
template <typename Attempt> void WithRetry(RetryState& state, LockedFile& file, Attempt attempt) {
    if (state.pendingError != 0)
        return;
    do {
        // Stored before ShouldRetry runs, because that function reads pendingError to decide. A
        // success after some conflicts therefore leaves 0 behind.
        state.pendingError = attempt();
    } while (ShouldRetry(state, file));
}

// Close and unlock run even with an error pending, and their own result becomes pending only
// when nothing else is. An attempt that succeeded is never repeated: with an older lock conflict
// pending, the retry decision alone would close the same handle number again, and by then it
// may belong to another file.
template <typename Attempt> void HeldAside(RetryState& state, LockedFile& file, Attempt attempt) {
    std::uint16_t result = 0;
    for (;;) {
        result = attempt();
        if (result == 0) {
            // ShouldRetry normally resets the counter, but a success skips it here.
            state.retryCounter = 0;
            break;
        }
        if (!ShouldRetry(state, file))
            break;
    }
    if (state.pendingError == 0)
        state.pendingError = result;
}

} // namespace

void SharedOpen(RetryState& state, LockedFile& file, const char* path, std::uint8_t mode,
                bool wantLocking) {
    if (state.pendingError != 0)
        return;
    std::size_t n = std::strlen(path);
    // A path of exactly maxPath characters still fits, as the buffer has one more byte for the
    // NUL.
    if (n > dos::maxPath) {
        state.pendingError = dos::errNameTooLong;
        return;
    }
    // Copied before the first attempt, since a conflict during the open already hands file.path to
    // the retry hook.
    std::memcpy(file.path, path, n + 1);
    std::uint16_t handle = 0;
    WithRetry(state, file, [&] { return DosOpen(file.path, mode, handle); });
    if (state.pendingError == 0) {
        // Taken over only on success, so a failed open leaves a fresh LockedFile at handle 0,
        // which SharedClose takes as nothing to close.
        file.handle = handle;
        file.locking = wantLocking && DosShareInstalled(handle);
    }
}

void SharedClose(RetryState& state, LockedFile& file) {
    if (file.handle == 0)
        return;
    HeldAside(state, file, [&] { return DosClose(file.handle); });
    // Cleared even when the close failed, so a second SharedClose returns at once and cannot close
    // a number that has since been given to another file.
    file.handle = 0;
}

void SharedSeek(RetryState& state, LockedFile& file, std::uint32_t offset) {
    WithRetry(state, file, [&] { return DosSeek(file.handle, offset); });
}

void SharedRead(RetryState& state, LockedFile& file, void* buffer, std::uint16_t count,
                std::uint16_t& actual) {
    WithRetry(state, file, [&] { return DosRead(file.handle, buffer, count, actual); });
}

void SharedWrite(RetryState& state, LockedFile& file, const void* buffer, std::uint16_t count) {
    WithRetry(state, file, [&] { return DosWrite(file.handle, buffer, count); });
}

void SharedCommit(RetryState& state, LockedFile& file) {
    WithRetry(state, file, [&] { return DosCommit(file.handle); });
}

void SharedTruncate(RetryState& state, LockedFile& file) {
    // The cut falls at the current position, so a SharedSeek to the wanted end has to come first.
    WithRetry(state, file, [&] { return DosWrite(file.handle, nullptr, 0); });
}

void SharedReserve(RetryState& state, LockedFile& file, std::uint32_t size) {
    WithRetry(state, file, [&] { return DosReserve(file.handle, size); });
}

bool SharedLock(RetryState& state, LockedFile& file, std::uint32_t offset, std::uint32_t length) {
    if (state.pendingError == 0 && file.locking)
        WithRetry(state, file, [&] { return DosLock(file.handle, offset, length); });
    return state.pendingError == 0;
}

void SharedUnlock(RetryState& state, LockedFile& file, std::uint32_t offset, std::uint32_t length) {
    if (!file.locking)
        return;
    // Because this runs with an error pending, a region locked before a failed write is still
    // released. DOS expects the same offset and length as in the lock.
    HeldAside(state, file, [&] { return DosUnlock(file.handle, offset, length); });
}

} // namespace spelling
