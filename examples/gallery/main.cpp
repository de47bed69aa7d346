/*
 * Runs every registered gallery section in key order under a title heading, sharing one context
 * that writes to standard output and the folder named by the first argument (default
 * "gallery-out"). A section that throws is reported and counted, and any failure makes the exit
 * status 1.
 */
#include <algorithm>
#include <exception>
#include <iostream>

#include "Gallery.h"

namespace gallery {
std::vector<Section>& sections() {
    // A function-local static is built on first call, so Registrar objects in other files can
    // append before main runs.
    static std::vector<Section> all;
    return all;
}
}  // namespace gallery

int main(int argc, char** argv) {
    std::filesystem::path outDir = argc > 1 ? argv[1] : "gallery-out";
    std::filesystem::create_directories(outDir);
    auto all = gallery::sections();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    gallery::Context ctx{std::cout, outDir};
    std::cout << "kro gallery - pictures are written to " << outDir.string() << "\n";
    int failures = 0;
    for (const auto& s : all) {
        std::cout << "\n== " << s.title << " ==\n";
        try {
            s.run(ctx);
        } catch (const std::exception& e) {
            ++failures;
            std::cout << "  (section failed: " << e.what() << ")\n";
        }
    }
    return failures == 0 ? 0 : 1;
}
