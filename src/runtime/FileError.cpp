/*
 * Turns I/O failures into codes and messages. IOErrorFromErrno maps errno values to the io codes,
 * and IOErrorMessage gives each code its text. TIOErrorState::Fail either throws EInOutError at
 * once or records the code, depending on checks_.
 */
#include "kro/runtime/FileError.h"

#include <cerrno>

namespace kro::platform {

std::string IOErrorMessage(int Code) {
    switch (Code) {
        case ioOK:
            return "No error";
        case ioFileNotFound:
            return "File not found";
        case ioPathNotFound:
            return "Path not found";
        case ioTooManyOpenFiles:
            return "Too many open files";
        case ioAccessDenied:
            return "File access denied";
        case ioReadBeyondEnd:
            return "Read beyond end of file";
        case ioDiskWriteError:
            return "Disk write error";
        case ioFileNotAssigned:
            return "File not assigned";
        case ioFileNotOpen:
            return "File not open";
        case ioNotOpenForInput:
            return "File not open for input";
        case ioNotOpenForOutput:
            return "File not open for output";
        case ioInvalidNumber:
            return "Invalid numeric format";
        default:
            // Unlisted codes show their number.
            return "I/O error " + std::to_string(Code);
    }
}

int IOErrorFromErrno(int Errno) {
    switch (Errno) {
        case ENOENT:
            return ioFileNotFound;
        case ENOTDIR:
            return ioPathNotFound;
        case EMFILE:
        case ENFILE:
            return ioTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return ioAccessDenied;
        case ENOSPC:
        case EFBIG:
        case EIO:
            return ioDiskWriteError;
        default:
            // Every errno not listed collapses into ioOtherError, so the exact errno is not kept.
            return ioOtherError;
    }
}

void TIOErrorState::Fail(int Code, const std::string& FileName) const {
    if (checks_) {
        std::string msg = IOErrorMessage(Code);
        // The file name is appended in parentheses only when one is given.
        if (!FileName.empty()) msg += " (" + FileName + ")";
        throw EInOutError(msg, Code);
    }
    // With checks off, only the first failure is kept: a later code never overwrites a nonzero
    // result_.
    if (result_ == 0) result_ = Code;
}

}  // namespace kro::platform
