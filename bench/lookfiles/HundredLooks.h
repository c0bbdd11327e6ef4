#pragma once
// A library of 100 looks for the benchmarks: the starter looks, repeated into four sub-folders of 25.
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "lookfiles/starter/StarterLooks.h"

// The program folder holding the library's "Dovuz" folder; the caller removes it.
inline std::filesystem::path MakeHundredLookLibrary() {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("rz_look_library_bench_" + std::to_string(std::random_device{}()));
    std::ifstream in(RZ_STARTER_LOOKS);
    std::vector<StarterLook> starter, looks;
    std::string error;
    if (!ParseStarterLooks(in, starter, error)) throw std::runtime_error(error);
    for (size_t i = 0; looks.size() < 100; ++i) {
        StarterLook look = starter[i % starter.size()];
        look.name.append(" ").append(std::to_string(i));
        look.folder = std::string("Set ").append(std::to_string(i / 25));
        looks.push_back(look);
    }
    if (!WriteStarterLooks(looks, (root / "Dovuz").string(), error)) throw std::runtime_error(error);
    return root;
}
