// The kro tool's command registry. Every command file registers its commands
// with a static KroCommandRegistrar, so adding a command never touches main.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kro_tool {

using Args = std::vector<std::string>;

struct Command {
    std::string name;                     // first word after "kro", e.g. "num"
    std::string usage;                    // one or more lines shown by --help
    std::function<int(const Args&)> run;  // arguments after the name; returns the exit code
};

std::vector<Command>& registry();

struct Registrar {
    explicit Registrar(Command c) { registry().push_back(std::move(c)); }
};

// A bad argument: main prints "kro: <message>" on one line and exits 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Strict argument parsers shared by the commands; they throw UsageError.
double parseDouble(const std::string& text, const std::string& what);
long long parseInteger(const std::string& text, const std::string& what);

// The shortest text that reads back as exactly the same number.
std::string shortest(double v);
std::string shortest(long double v);

}  // namespace kro_tool
