/*
 * Runs the kro command-line tool: main handles help and version itself, then finds the registry
 * entry whose name equals the first argument and calls its handler with the remaining arguments.
 * Usage errors exit with 2 and other exceptions exit with 1, each printed with a "kro:" prefix.
 * Shared helpers parse numbers from arguments and print values in shortest form.
 */
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "Command.h"

namespace kro_tool {

std::vector<Command>& registry() {
    // A function-local static is built on first call, so other files' static initializers can
    // reach it whatever order they run in.
    static std::vector<Command> commands;
    return commands;
}

double parseDouble(const std::string& text, const std::string& what) {
    // strtod accepts what a user types (1e5, -0.25, inf); anything left over
    // means the argument was not a number.
    if (text.empty()) throw UsageError(what + " is missing");
    char* end = nullptr;
    errno = 0;
    // strtod skips leading whitespace, so " 5" is accepted, while "5 " leaves text over and is
    // rejected.
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') throw UsageError(what + " is not a number: " + text);
    return v;
}

long long parseInteger(const std::string& text, const std::string& what) {
    long long v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars rejects a leading '+', so it is skipped by hand; a lone "+" still fails because
    // nothing is left to parse.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, v);
    // Empty input, out-of-range values and trailing text such as "12x" all become usage errors.
    if (text.empty() || ec != std::errc() || ptr != last)
        throw UsageError(what + " is not an integer: " + text);
    return v;
}

std::string shortest(double v) {
    char buf[64];
    // to_chars without a format gives the shortest text that reads back to the same value, so 0.1
    // prints as "0.1".
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string shortest(long double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace kro_tool

namespace {

void printHelp() {
    std::cout << "kro - command-line access to the kro library\n\n"
                 "usage:\n"
                 "  kro --help\n"
                 "  kro version\n";
    // This is a copy, so sorting by name leaves the registry's own order untouched.
    auto cmds = kro_tool::registry();
    std::sort(cmds.begin(), cmds.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& c : cmds) std::cout << c.usage;
}

}  // namespace

int main(int argc, char** argv) {
    const kro_tool::Args args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp();
        // Bare kro prints help and exits 2, while an explicit help request exits 0.
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "version" || args[0] == "--version") {
        std::cout << "kro " << KRO_VERSION << "\n";
        return 0;
    }
    for (const auto& c : kro_tool::registry()) {
        if (c.name != args[0]) continue;
        // Per-command help is given only when the flag is the sole argument after the name.
        if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
            std::cout << c.usage;
            return 0;
        }
        try {
            return c.run(kro_tool::Args(args.begin() + 1, args.end()));
        } catch (const kro_tool::UsageError& e) {
            std::cerr << "kro: " << e.what() << "\n";
            return 2;
        } catch (const std::exception& e) {
            std::cerr << "kro: " << e.what() << "\n";
            return 1;
        }
    }
    std::cerr << "kro: unknown command '" << args[0] << "' (try kro --help)\n";
    return 2;
}
