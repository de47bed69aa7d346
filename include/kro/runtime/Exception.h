// The base of every exception kro raises, and the platform's own exceptions
// that are not tied to one unit.
#pragma once

#include <stdexcept>
#include <string>

namespace kro {

// Every unit's EKRO...Error derives from this; what() is the unit's English
// message, verbatim.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace platform {

// Raised by the elementary functions (logarithm of a non-positive number,
// tangent overflow ...).
class EMathError : public Exception {
public:
    using Exception::Exception;
};

// File input/output that a caller asked to fail loudly.
class EInOutError : public Exception {
public:
    EInOutError(const std::string& message, int errorCode)
        : Exception(message), ErrorCode(errorCode) {}
    int ErrorCode;
};

// A value that cannot be converted or assigned: a persistent object assigned
// from an unrelated class, a date or time outside the calendar.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Stream failures. A short read or write of a fixed-size buffer is an error,
// never a silently truncated record.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
// A file stream that could not open (or create) its file.
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Misuse of a component: invalid or duplicate name within its owner.
class EComponentError : public Exception {
public:
    using Exception::Exception;
};

// Index out of bounds, duplicates refused, or an operation a sorted list
// cannot perform.
class EStringListError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace platform
}  // namespace kro
