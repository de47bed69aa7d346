// The SD file of the chemistry benchmarks: the molecules of drugs.smi made
// into Kekule molfiles with 2D coordinates by RDKit, repeated under numbered
// names to kRecords records. Written once per run (on first use) and removed
// at exit.
#pragma once

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/GraphMol.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kro_bench {

inline constexpr int kRecords = 100000;

// The SD file, written once per run and removed at exit.
struct SdFile {
    std::string path;
    std::vector<std::string> names;  // one per distinct molecule
    SdFile() {
        std::ifstream smi(std::string(KRO_BENCH_DATA_DIR) + "/drugs.smi");
        std::vector<std::string> bodies;
        std::string smiles, name;
        while (smi >> smiles >> name) {
            std::unique_ptr<RDKit::RWMol> m(RDKit::SmilesToMol(smiles));
            if (!m) continue;
            RDDepict::compute2DCoords(*m);
            RDKit::MolOps::Kekulize(*m, true);
            const std::string block = RDKit::MolToMolBlock(*m, true, -1, true);
            bodies.push_back(block.substr(block.find('\n')));  // without the name line
            names.push_back(name);
        }
        path = (std::filesystem::temp_directory_path() /
                ("kro-bench-drugs-" + std::to_string(::getpid()) + ".sdf"))
                   .string();
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < kRecords; ++i) {
            const std::size_t k = static_cast<std::size_t>(i) % bodies.size();
            out << names[k] << ' ' << i + 1 << bodies[k] << "$$$$\n";
        }
    }
    ~SdFile() { std::filesystem::remove(path); }
};

inline const SdFile& File() {
    static const SdFile file;
    return file;
}

}  // namespace kro_bench
