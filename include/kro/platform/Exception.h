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

}  // namespace platform
}  // namespace kro
