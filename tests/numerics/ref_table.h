// Reads the reference tables under tests/numerics/data: one row per line,
// a name and then numbers; lines starting with '#' are comments.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kro_test {

using RefRows = std::vector<std::vector<double>>;

// Rows by name, in file order. An unreadable file gives an empty map.
inline std::map<std::string, RefRows> ReadRefTable(const std::string& fileName) {
    std::map<std::string, RefRows> rows;
    std::ifstream in(std::string(KRO_SOURCE_DIR) + "/tests/numerics/data/" + fileName);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        std::vector<double> values;
        std::string word;
        // strtod, not >>: the tables hold "inf" and "nan" and denormals.
        while (fields >> word) values.push_back(std::strtod(word.c_str(), nullptr));
        rows[name].push_back(std::move(values));
    }
    return rows;
}

}  // namespace kro_test
