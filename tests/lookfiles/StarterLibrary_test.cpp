// The starter library: its description reads, the build wrote every look, and every look shows
// differently on the sample picture when the thumbnail pass renders it on the processor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "support/Photographs.h"
#include "support/PngWriter.h"
#include "StreamBytes.h"
#include "core/pipeline/Pipeline.h"
#include "lookfiles/PresetList.h"
#include "lookfiles/SampleImage.h"
#include "lookfiles/SampleLook.h"
#include "lookfiles/starter/StarterLooks.h"

namespace {

std::vector<StarterLook> ShippedLooks() {
    std::ifstream in(RZ_STARTER_LOOKS);
    std::vector<StarterLook> looks;
    std::string error;
    EXPECT_TRUE(ParseStarterLooks(in, looks, error)) << error;
    return looks;
}

// Mean absolute difference of red, green and blue, in 8-bit levels.
double MeanDifference(const SampleImage::Image& a, const SampleImage::Image& b) {
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int shift : {0, 8, 16})
                sum += std::abs(static_cast<int>(a.Row(y)[x].argb >> shift & 0xFF) - static_cast<int>(b.Row(y)[x].argb >> shift & 0xFF));
    return sum / (3.0 * a.width * a.height);
}

}  // namespace

TEST(StarterLooks, DescriptionNamesTwoDozenLooksInFolders) {
    const std::vector<StarterLook> looks = ShippedLooks();
    EXPECT_GE(looks.size(), 22u);
    std::set<std::string> folders, names;
    size_t top = 0;
    for (const StarterLook& look : looks) {
        folders.insert(look.folder);
        top += look.folder.empty() ? 1 : 0;
        EXPECT_TRUE(names.insert(look.name).second) << "two looks named " << look.name;
        EXPECT_FALSE(look.tools.empty()) << look.name;
    }
    EXPECT_GE(top, 3u);
    EXPECT_GE(folders.size(), 4u);  // the top folder and at least three sub-folders
}

TEST(StarterLooks, DescriptionErrorsNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"look A\n  zzzz 0=1\n", "line 2: no tool zzzz"},
        {"look A\n  expo 1=1\n", "line 2: not a value index of expo: 1=1"},
        {"look A\n  expo 0=warm\n", "line 2: not a number: 0=warm"},
        {"  expo 0=1\n", "line 1: a tool before the first look"},
        {"[../Out]\nlook A\n", "line 1: not a folder name: ../Out"},
        {"look ../A\n", "line 1: not a look name: ../A"},
    };
    for (const auto& [text, message] : cases) {
        std::istringstream in(text);
        std::vector<StarterLook> looks;
        std::string error;
        EXPECT_FALSE(ParseStarterLooks(in, looks, error)) << text;
        EXPECT_EQ(error, message);
    }
}

namespace {

struct Rendered {
    SampleImage::Image sample;
    std::vector<std::pair<std::string, std::unique_ptr<SampleImage::Image>>> looks;
};

// Every look of the library beside the program in programFolder drawn by the thumbnail pass on a
// crop of a photograph, fitted as the program fits its sample file.
void RenderLibrary(const char* photo, const std::string& programFolder, Rendered& out) {
    TempFolder user, pictures;
    Pipeline pipeline;
    pipeline.SetRenderMethod(1, false);
    WriteWholeFile(pictures.File("sample.jpg"), {1});
    SampleImage& sample = SampleImage::Instance();
    sample.SetProgramFolder(pictures.Path().string());
    sample.SetReaders([photo](const std::string&, SampleImage::Image& target) {
        FloatBufferRGBA picture;
        if (!Photographs::Load(photo, picture) || !target.AllocatePixels(picture.width, picture.height, false)) return false;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const FloatPixelRGBA p = picture.Row(y)[x];
                const auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)); };
                target.Row(y)[x].argb = 0xFF000000u | byte(p.r) << 16 | byte(p.g) << 8 | byte(p.b);
            }
        return true;
    }, {});
    sample.Load(false);
    ASSERT_EQ(sample.image.width, 120);
    sample.CopyTo(out.sample);

    PresetList library;
    library.InitFolders(programFolder, user.Path().string());
    library.Reload();
    std::vector<std::pair<std::string, const SampleImage::Image*>> shown;
    for (int c = 0; c <= library.GetCategoryCount(); ++c)
        for (int i = 0; i < library.GetCategory(c)->GetLookCount(); ++i) {
            std::string name;
            library.GetLookName(c, i, name);
            if (c > 0 && library.GetCategory(c)->GetCategoryName() == PresetList::kCustomCategory) continue;
            ASSERT_TRUE(library.GetSampleLook(c, i)->RequestThumbnail());
            shown.emplace_back(name, library.GetLookThumbnail(c, i));
        }
    pipeline.RunThumbnails();
    for (const auto& [name, image] : shown) {
        out.looks.emplace_back(name, std::make_unique<SampleImage::Image>());
        SampleImage::Image& copy = *out.looks.back().second;
        ASSERT_TRUE(copy.AllocatePixels(image->width, image->height, false));
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) copy.Row(y)[x] = image->Row(y)[x];
    }
    library.Clear();
    pipeline.RunThumbnails();
}

// A contact sheet to look at: the picture, then every look.
void WriteSheet(const std::string& file, const Rendered& r) {
    const int columns = 6, w = 124, h = r.sample.height + 4;
    const int rows = static_cast<int>((r.looks.size() + 1 + columns - 1) / columns);
    std::vector<uint32_t> pixels(static_cast<size_t>(columns * w * rows * h), 0xFF202020u);
    for (size_t k = 0; k <= r.looks.size(); ++k) {
        const SampleImage::Image& image = k == 0 ? r.sample : *r.looks[k - 1].second;
        const int ox = static_cast<int>(k % columns) * w + 2, oy = static_cast<int>(k / columns) * h + 2;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                pixels[static_cast<size_t>((oy + y) * columns * w + ox + x)] = image.Row(y)[x].argb | 0xFF000000u;
    }
    TestSupport::WritePng(file, pixels, columns * w, rows * h);
}

}  // namespace

// Each look shows on a night picture or on a portrait (a look for some hues only may leave the other
// picture nearly as it was), and no two looks show alike on both.
TEST(StarterLooks, EveryShippedLookRendersDifferentlyOnThePictures) {
    const std::vector<StarterLook> looks = ShippedLooks();
    const char* const photos[] = {"rocket_crop.ppm", "astronaut_crop.ppm"};
    Rendered rendered[2];
    for (int p = 0; p < 2; ++p) {
        RenderLibrary(photos[p], RZ_BUILD_DIR, rendered[p]);
        if (HasFatalFailure()) return;
        ASSERT_EQ(rendered[p].looks.size(), looks.size()) << "the build wrote every described look";
        // RZ_STARTER_SHEET=<prefix>: <prefix>-<photo>.png for each picture.
        if (const char* sheet = std::getenv("RZ_STARTER_SHEET")) WriteSheet(std::string(sheet) + "-" + photos[p] + ".png", rendered[p]);
    }
    const auto most = [&](const auto& difference) { return std::max(difference(0), difference(1)); };
    const size_t n = rendered[0].looks.size();
    for (size_t a = 0; a < n; ++a) {
        const std::string& name = rendered[0].looks[a].first;
        EXPECT_GT(most([&](int p) { return MeanDifference(*rendered[p].looks[a].second, rendered[p].sample); }), 3.0)
            << name << " leaves the pictures as they were";
        for (size_t b = a + 1; b < n; ++b)
            EXPECT_GT(most([&](int p) { return MeanDifference(*rendered[p].looks[a].second, *rendered[p].looks[b].second); }), 2.0)
                << name << " and " << rendered[0].looks[b].first;
    }
}

namespace {

// Pixels of which some channel moved by more than a few levels: a change one sees.
double VisiblyChangedShare(const SampleImage::Image& a, const SampleImage::Image& b) {
    int changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            int most = 0;
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(static_cast<int>(a.Row(y)[x].argb >> shift & 0xFF) -
                                               static_cast<int>(b.Row(y)[x].argb >> shift & 0xFF)));
            changed += most > 4 ? 1 : 0;
        }
    return static_cast<double>(changed) / (a.width * a.height);
}

}  // namespace

// A look does what its name says: each tool in it shows. The look drawn without one of its tools
// differs visibly from the whole look on a night picture or on a portrait. Kinds drawn only on the
// graphics card change nothing on the processor, which the thumbnails use; the looks that hold one
// carry a processor tool for the same effect, which is tested.
TEST(StarterLooks, EveryToolOfEveryLookShowsInIt) {
    const ToolId graphicsCardOnly[] = {'dif2', 'fill', 'spfi', 'pano'};
    const std::vector<StarterLook> looks = ShippedLooks();
    // Each look, and beside it the look less each tool, written as a library of its own.
    std::vector<StarterLook> variants;
    std::vector<std::pair<size_t, size_t>> dropped;  // (look, tool) of each variant without a tool
    for (size_t l = 0; l < looks.size(); ++l) {
        StarterLook whole = looks[l];
        whole.folder.clear();
        whole.name = std::string("L") + std::to_string(l);
        variants.push_back(whole);
        for (size_t t = 0; t < whole.tools.size(); ++t) {
            if (std::find(std::begin(graphicsCardOnly), std::end(graphicsCardOnly), whole.tools[t].id) != std::end(graphicsCardOnly))
                continue;
            StarterLook less = whole;
            less.name += " T" + std::to_string(t);
            less.tools.erase(less.tools.begin() + static_cast<std::ptrdiff_t>(t));
            if (less.tools.empty()) less.tools.push_back({'expo', {}});  // no change: the picture as it was
            variants.push_back(std::move(less));
            dropped.emplace_back(l, t);
        }
    }
    TempFolder program;
    std::string error;
    ASSERT_TRUE(WriteStarterLooks(variants, (program.Path() / "Dovuz").string(), error)) << error;

    const char* const photos[] = {"rocket_crop.ppm", "astronaut_crop.ppm"};
    std::vector<std::map<std::string, const SampleImage::Image*>> byName(2);
    Rendered rendered[2];
    for (int p = 0; p < 2; ++p) {
        RenderLibrary(photos[p], program.Path().string(), rendered[p]);
        if (HasFatalFailure()) return;
        ASSERT_EQ(rendered[p].looks.size(), variants.size());
        for (const auto& [name, image] : rendered[p].looks) byName[static_cast<size_t>(p)][name] = image.get();
    }
    for (const auto& [l, t] : dropped) {
        const std::string whole = std::string("L") + std::to_string(l), less = whole + " T" + std::to_string(t);
        double share = 0;
        for (size_t p = 0; p < 2; ++p) {
            ASSERT_TRUE(byName[p].count(whole) && byName[p].count(less)) << less;
            share = std::max(share, VisiblyChangedShare(*byName[p][whole], *byName[p][less]));
        }
        const StarterLook::Tool& tool = looks[l].tools[t];
        const char id[] = {static_cast<char>(tool.id >> 24), static_cast<char>(tool.id >> 16), static_cast<char>(tool.id >> 8),
                           static_cast<char>(tool.id), 0};
        EXPECT_GT(share, 0.05) << looks[l].name << ": its tool " << t << " (" << id << ") changes "
                               << std::lround(share * 1000) / 10.0 << "% of the picture visibly";
    }
}
