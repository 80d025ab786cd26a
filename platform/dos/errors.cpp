// DOS codes from errno, and the extended error of the last failure.
#include <cerrno>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/dos_internal.h"

namespace dos {

namespace {

// Written only by fail(), so a call that succeeds without going through it leaves the earlier
// failure in place. Callers must go by the returned code to know whether a call failed; this
// record only explains a failure. All zeros until the first one.
ExtendedError lastFailure = {0, 0, 0, 0};

// Several errno values may share one DOS code, as EACCES and EROFS do, so a code cannot be turned
// back into its errno.
struct ErrnoCode {
    int error;
    std::uint16_t code;
};

// The one table from errno to DOS. A lock held by another open reaches it as EAGAIN.
const ErrnoCode errnoCodes[] = {
    {ENOENT, errFileNotFound},
    {ENOTDIR, errPathNotFound},
    {ENAMETOOLONG, errNameTooLong},
    {ELOOP, errPathNotFound},
    {EMFILE, errTooManyOpenFiles},
    {ENFILE, errTooManyOpenFiles},
    {EACCES, errAccessDenied},
    {EPERM, errAccessDenied},
    {EROFS, errAccessDenied},
    {EISDIR, errAccessDenied},
    {ENOTEMPTY, errAccessDenied},
    {EBUSY, errAccessDenied},
    {EMLINK, errAccessDenied},
    {EBADF, errInvalidHandle},
    {ENOEXEC, errBadProgram},
    {E2BIG, errBadEnvironment},
    {ENOMEM, errNotEnoughMemory},
    {ENODEV, errInvalidDrive},
    {ENXIO, errNotReady},
    {EXDEV, errNotSameDevice},
    {ENOSPC, errDiskFull},
    {EDQUOT, errDiskFull},
    {EFBIG, errDiskFull},
    {EIO, errGeneralFailure},
    {ETXTBSY, errSharingViolation},
    {EAGAIN, errLockViolation},
    {EDEADLK, errLockViolation},
    {ENOLCK, errSharingBufferExceeded},
    {ENOSYS, errInvalidFunction},
    {EOPNOTSUPP, errInvalidFunction},
    {EHOSTDOWN, errRemoteNotListening},
    {EHOSTUNREACH, errRemoteNotListening},
    {ENETDOWN, errRemoteNotListening},
    {ENETUNREACH, errRemoteNotListening},
    {ECONNREFUSED, errRemoteNotListening},
    {ETIMEDOUT, errRemoteNotListening},
    {ESTALE, errNetworkDeviceGone},
    {ENOLINK, errNetworkError},
    {ECOMM, errNetworkError},
    {EREMOTEIO, errNetworkError},
    {EEXIST, errFileExists},
    {EINVAL, errInvalidParameter},
    {EOVERFLOW, errInvalidParameter},
    {EFAULT, errInvalidParameter},
};

// The class, suggested action and locus reported along with a code; describeCode copies them into
// an ExtendedError.
struct CodeInfo {
    std::uint16_t code;
    std::uint8_t errorClass;
    std::uint8_t action;
    std::uint8_t locus;
};

// Looked up by code, so the order of rows does not matter as long as each code has one row; with
// two, the first would win.
const CodeInfo codeInfos[] = {
    {errInvalidFunction, classApplicationError, actionAbort, locusUnknown},
    {errFileNotFound, classNotFound, actionUserInput, locusBlockDevice},
    {errPathNotFound, classNotFound, actionUserInput, locusBlockDevice},
    {errTooManyOpenFiles, classOutOfResource, actionAbort, locusUnknown},
    {errAccessDenied, classAuthorization, actionUserInput, locusBlockDevice},
    {errInvalidHandle, classApplicationError, actionAbort, locusUnknown},
    {errNotEnoughMemory, classOutOfResource, actionAbort, locusMemory},
    {errBadEnvironment, classApplicationError, actionAbort, locusMemory},
    {errBadProgram, classBadFormat, actionAbort, locusBlockDevice},
    {errInvalidAccess, classApplicationError, actionAbort, locusUnknown},
    {errInvalidDrive, classNotFound, actionUserInput, locusBlockDevice},
    {errNotSameDevice, classUnknown, actionUserInput, locusBlockDevice},
    {errNoMoreFiles, classNotFound, actionUserInput, locusBlockDevice},
    {errNotReady, classHardwareFailure, actionRetryAfterUser, locusBlockDevice},
    {errWriteFault, classMedia, actionRetry, locusBlockDevice},
    {errGeneralFailure, classUnknown, actionAbort, locusBlockDevice},
    {errSharingViolation, classLocked, actionDelayRetry, locusBlockDevice},
    {errLockViolation, classLocked, actionDelayRetry, locusBlockDevice},
    {errSharingBufferExceeded, classOutOfResource, actionDelayRetry, locusBlockDevice},
    {errDiskFull, classOutOfResource, actionAbort, locusBlockDevice},
    {errRemoteNotListening, classTemporary, actionDelayRetry, locusNetwork},
    {errNetworkDeviceGone, classNotFound, actionAbort, locusNetwork},
    {errNetworkError, classUnknown, actionAbort, locusNetwork},
    {errFileExists, classAlreadyExists, actionUserInput, locusBlockDevice},
    {errInvalidParameter, classApplicationError, actionAbort, locusUnknown},
};

} // namespace

// Only translates and records nothing; a caller that reports the failure passes the result through
// fail(). On Linux EWOULDBLOCK is the same number as EAGAIN and needs no row of its own.
std::uint16_t codeFromErrno(int error) {
    for (const ErrnoCode& e : errnoCodes)
        if (e.error == error)
            return e.code;
    // An errno without a row, such as EPIPE, ends here. So does 0, which means this must be called
    // only after something has failed.
    return errGeneralFailure;
}

// A plain lookup that leaves lastFailure alone, so a code can be described without being recorded.
ExtendedError describeCode(std::uint16_t code) {
    for (const CodeInfo& c : codeInfos)
        if (c.code == code)
            return {code, c.errorClass, c.action, c.locus};
    // The code itself is kept even when it has no row; only its description falls back to general
    // values.
    return {code, classUnknown, actionAbort, locusUnknown};
}

// Hands out a copy, which a later fail() does not change.
ExtendedError lastError() {
    return lastFailure;
}

// The same record as lastError(), split into separate outputs. Reading it does not clear it, so a
// second call gives the same answer until the next fail().
std::uint16_t extendedError(std::uint8_t& errorClass, std::uint8_t& action, std::uint8_t& locus) {
    errorClass = lastFailure.errorClass;
    action = lastFailure.action;
    locus = lastFailure.locus;
    return lastFailure.code;
}

// Returns its argument so that a caller can record and return in one statement.
std::uint16_t fail(std::uint16_t code) {
    lastFailure = describeCode(code);
    return code;
}

// Reads errno at the moment of the call, so it must come before any cleanup that could change
// errno. makeBackup, for one, calls it before unlink.
std::uint16_t failErrno() {
    return fail(codeFromErrno(errno));
}

// Looks only at the string, never at the disk: 0 means the path is usable in form, not that
// something stands there.
std::uint16_t checkPath(const char* path) {
    if (path == nullptr || path[0] == '\0')
        return fail(errPathNotFound);
    // Scanning stops after maxPath + 1 bytes, enough to tell a path that is too long without
    // reading it to its end. One of exactly maxPath bytes passes.
    if (strnlen(path, maxPath + 1) > maxPath)
        return fail(errNameTooLong);
    return 0;
}

// Takes the length from the caller, so text needs no terminator of its own; out gets one.
std::uint16_t copyOut(const char* text, std::size_t length, char* out, std::size_t size) {
    // Equality is refused because the terminator needs a byte too: 4 characters need a size of 5.
    // Nothing has been written to out when this fails.
    if (out == nullptr || length >= size || length > maxPath)
        return fail(errNameTooLong);
    std::memcpy(out, text, length);
    out[length] = '\0';
    return 0;
}

} // namespace dos
