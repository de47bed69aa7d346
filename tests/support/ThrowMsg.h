// EXPECT_THROW_MSG / ASSERT_THROW_MSG: the statement throws the exception type
// and its what() is the expected message, word for word. Users read these
// messages (message boxes, logs), so a test of an error states its text.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace kro::test {

// Runs the statement once and sorts out what escapes it. Only the expected type with exactly the
// message succeeds. That type with another message, another std::exception, a throw of something
// else, or no throw at all each fail with text that quotes the statement as written.
template <class Expected, class Statement>
::testing::AssertionResult ThrowsWithMessage(Statement&& statement, const char* statementText,
                                             const char* typeName, const std::string& message) {
    try {
        statement();
    } catch (const Expected& e) {
        // Compares a const char* with a std::string by content, so even a trailing space or
        // newline in what() makes the test fail.
        if (e.what() == message) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << statementText << " threw " << typeName << " with the message\n  \"" << e.what()
               << "\"\nexpected\n  \"" << message << "\"";
    } catch (const std::exception& e) {
        // Reached only for std::exception objects that are not of the Expected type, because the
        // handler for Expected is tried first.
        return ::testing::AssertionFailure() << statementText << " threw another exception than "
                                             << typeName << ": \"" << e.what() << "\"";
    } catch (...) {
        return ::testing::AssertionFailure()
               << statementText << " threw something that is no std::exception";
    }
    // Reached only when the statement returned normally.
    return ::testing::AssertionFailure() << statementText << " threw nothing";
}

}  // namespace kro::test

// Wraps the statement in a lambda that captures by reference, so it can use the test's locals.
// #statement and #ExceptionType give the source text for failure messages.
#define KRO_THROWS_WITH_MESSAGE_(statement, ExceptionType, expected)                              \
    ::kro::test::ThrowsWithMessage<ExceptionType>([&] { statement; }, #statement, #ExceptionType, \
                                                  expected)

// The switch keeps an else that follows the macro with the caller's if.
#define EXPECT_THROW_MSG(statement, ExceptionType, expected)                  \
    switch (0)                                                                \
    case 0:                                                                   \
    default:                                                                  \
        if (const ::testing::AssertionResult kro_throw_msg_ =                 \
                KRO_THROWS_WITH_MESSAGE_(statement, ExceptionType, expected)) \
            ;                                                                 \
        else                                                                  \
            ADD_FAILURE() << kro_throw_msg_.message()

// Like EXPECT_THROW_MSG, but FAIL() returns from the enclosing function, so it can only be used in
// functions that return void.
#define ASSERT_THROW_MSG(statement, ExceptionType, expected)                  \
    switch (0)                                                                \
    case 0:                                                                   \
    default:                                                                  \
        if (const ::testing::AssertionResult kro_throw_msg_ =                 \
                KRO_THROWS_WITH_MESSAGE_(statement, ExceptionType, expected)) \
            ;                                                                 \
        else                                                                  \
            FAIL() << kro_throw_msg_.message()
