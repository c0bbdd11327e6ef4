// Feeds one byte string to the look library's folder walk: the bytes, cut into up to three files in
// the library folder and its Custom folder, are listed exactly when their header names a look
// ('VU5p' of creator 7 or 8), and every listed look answers for its name and file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "lookfiles/PresetFile.h"
#include "lookfiles/PresetList.h"

namespace {

namespace fs = std::filesystem;

bool HeaderNamesALook(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 8) return false;
    const auto word = [&](size_t at) {
        return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    return word(0) == 'VU5p' && (word(4) == 7 || word(4) == 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Pipeline pipeline;
    static const fs::path root = fs::temp_directory_path() / ("rz_library_walk_fuzz_" + std::to_string(getpid()));
    if (size > 1u << 18) return 0;
    fs::remove_all(root);
    const fs::path program = root / "program", user = root / "user";
    fs::create_directories(program / "Dovuz" / "Custom");
    fs::create_directories(user);
    PresetList library;
    library.InitFolders(program.string(), user.string());

    // Cut at the first two bytes 0xFF 0x00 pairs: three files at most, in the top folder, the Custom
    // folder and the user's Custom folder.
    const fs::path places[] = {program / "Dovuz" / "a.vu5", program / "Dovuz" / "Custom" / "b.vu5", fs::path(PresetList::UserCustomFolder) / "c.vu5"};
    std::vector<std::vector<uint8_t>> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (i + 1 < size && data[i] == 0xFF && data[i + 1] == 0x00 && parts.size() < 3) {
            parts.emplace_back();
            ++i;
            continue;
        }
        parts.back().push_back(data[i]);
    }
    int looks = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        std::ofstream(places[k], std::ios::binary).write(reinterpret_cast<const char*>(parts[k].data()), static_cast<std::streamsize>(parts[k].size()));
        looks += HeaderNamesALook(parts[k]);
    }
    library.Reload();
    int listed = 0;
    for (int c = 0; c <= library.GetCategoryCount(); ++c) {
        const int count = c == 0 ? library.GetLookCount() : library.GetCategory(c)->GetLookCount();
        for (int i = 0; i < count; ++i) {
            ++listed;
            std::string name;
            library.GetLookName(c, i, name);
            XFileSpec spec;
            if (name.empty() || !library.GetLookFileSpec(c, i, spec) || !fs::exists(spec.path)) std::abort();
        }
    }
    if (listed != looks) std::abort();
    library.Clear();
    fs::remove_all(root);
    return 0;
}
