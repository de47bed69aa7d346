// Runs a fuzz target over saved inputs without libFuzzer: every file in the
// folders or files named on the command line, plus a fixed set of generated
// inputs so that a target with no saved corpus is still exercised.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void runFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t files = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p = argv[i];
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) runFile(e.path()), ++files;
        } else if (std::filesystem::is_regular_file(p)) {
            runFile(p), ++files;
        }
    }
    // A fixed seed keeps the replay reproducible.
    std::mt19937 rng(12345);
    std::vector<std::uint8_t> buf;
    LLVMFuzzerTestOneInput(buf.data(), 0);
    for (int n = 0; n < 2000; ++n) {
        buf.resize(rng() % 64);
        for (auto& b : buf) b = static_cast<std::uint8_t>(rng());
        LLVMFuzzerTestOneInput(buf.data(), buf.size());
    }
    std::printf("replayed %zu files and 2001 generated inputs\n", files);
    return 0;
}
