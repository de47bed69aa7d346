// The gallery demo: every component contributes a section. A section prints
// its tour to the given stream and may save pictures into the output folder;
// sections run in the order of their keys.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace gallery {

struct Context {
    std::ostream& out;
    std::filesystem::path outputDir;  // pictures go here
};

struct Section {
    std::string key;    // sort key, e.g. "10-math1"
    std::string title;  // shown as a heading
    std::function<void(Context&)> run;
};

std::vector<Section>& sections();

struct Registrar {
    explicit Registrar(Section s) { sections().push_back(std::move(s)); }
};

}  // namespace gallery
