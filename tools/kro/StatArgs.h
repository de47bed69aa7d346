// Argument helpers shared by the parts of `kro stat`.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Command.h"

namespace kro_tool::stat {

// Positionals and --options of one stat command. Options in withValue take
// the given count of following arguments; flags take none. Anything else
// starting with "--" is a usage error.
struct Parsed {
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> options;
    bool has(const std::string& name) const { return options.count(name) != 0; }
    const std::string& value(const std::string& name, std::size_t i = 0) const {
        return options.at(name)[i];
    }
};

Parsed ParseArgs(const Args& args, const std::map<std::string, int>& optionArity,
                 const std::string& command);

// An integer in lo..hi or a UsageError naming what.
std::int64_t IntegerIn(const std::string& text, const std::string& what, std::int64_t lo,
                       std::int64_t hi);

// "A-B" or "A": a 1-based range; a UsageError when malformed.
void ParseRange(const std::string& text, const std::string& what, std::int32_t& lo,
                std::int32_t& hi);

int Dist(const Args& args);
int Ks(const Args& args);
int Random(const Args& args);
int Describe(const Args& args);
int Covar(const Args& args, std::int32_t mode);
int Pca(const Args& args);

}  // namespace kro_tool::stat
