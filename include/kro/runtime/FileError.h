// I/O error codes and the "raise or remember" policy shared by text files and
// typed files.
#pragma once

#include <string>

#include "kro/runtime/Exception.h"

namespace kro::platform {

// Error codes reported through IOResult() and EInOutError::ErrorCode. The
// operating-system codes keep their classic small numbers so that callers
// comparing against them keep working.
enum TIOError : int {
    ioOK = 0,
    ioFileNotFound = 2,
    ioPathNotFound = 3,
    ioTooManyOpenFiles = 4,
    ioAccessDenied = 5,
    ioReadBeyondEnd = 100,  // also: a short record, a number missing at the end of a file
    ioDiskWriteError = 101,
    ioFileNotAssigned = 102,
    ioFileNotOpen = 103,
    ioNotOpenForInput = 104,
    ioNotOpenForOutput = 105,
    ioInvalidNumber = 106,
    ioOtherError = 999,  // an operating-system failure without a closer code
};

// The English text for a code, e.g. "File not found".
std::string IOErrorMessage(int Code);
// Maps an errno value to the codes above.
int IOErrorFromErrno(int Errno);

// The error policy of a file object. By default a failed operation raises
// EInOutError. With SetIOChecks(false) the failure is remembered instead:
// IOResult() returns it (and clears it), and while it is pending every
// further operation on the file does nothing - except Close, which always
// releases the file - so a sequence of reads can be checked once at its end.
class TIOErrorState {
public:
    void SetIOChecks(bool On) { checks_ = On; }
    bool IOChecks() const { return checks_; }
    // The pending error code (0 when none), cleared by the call.
    int IOResult() {
        int r = result_;
        result_ = 0;
        return r;
    }

protected:
    // True while an unchecked error is pending: the operation must be skipped.
    bool Blocked() const { return result_ != 0; }
    // Raises EInOutError (checks on) or records the code (checks off).
    void Fail(int Code, const std::string& FileName) const;

private:
    bool checks_ = true;
    mutable int result_ = 0;
};

}  // namespace kro::platform
