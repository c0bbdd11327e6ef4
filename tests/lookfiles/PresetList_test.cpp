// The look library: categories from folders, lookups, the selection's name, saving into the library,
// and sample looks given up while the render thread renders them.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <thread>

#include "StreamBytes.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/PresetFile.h"
#include "lookfiles/PresetList.h"
#include "lookfiles/SampleImage.h"
#include "lookfiles/SampleLook.h"
#include "platform/fs/FileIO.h"
#include "support/ChildProcess.h"
#include "support/LookFileWriter.h"

namespace fs = std::filesystem;

namespace {

using LookPreset::PresetFile;

using TestSupport::WriteExposureLook;

struct ProcessorPipeline : Pipeline {
    ProcessorPipeline() { SetRenderMethod(1, false); }
};

class PresetListTest : public ::testing::Test {
protected:
    TempFolder program, user;
    ProcessorPipeline pipeline;
    PresetList library;

    void SetUp() override {
        LookSelection::Current() = {};
        PresetList::CurrentSessionSpec = {};
        PresetList::ProgramCustomFolder.clear();
        PresetList::UserCustomFolder.clear();
        SampleImage::Instance().SetProgramFolder(program.Path().string());
        SampleImage::Instance().Load(false);
        library.InitFolders(program.Path().string(), user.Path().string());
    }
    void TearDown() override { library.Clear(); }
    fs::path Library() const { return program.Path() / "Dovuz"; }
    fs::path UserCustom() const { return user.Path() / "Revivazero" / "Dovuz" / "Custom"; }
    std::string Name(int c, int i) {
        std::string out = "?";
        library.GetLookName(c, i, out);
        return out;
    }
};

TEST_F(PresetListTest, FoldersAndSessionFileAreSetUp) {
    EXPECT_TRUE(fs::is_directory(Library()));
    EXPECT_TRUE(fs::is_directory(UserCustom()));
    EXPECT_EQ(PresetList::CurrentSessionSpec.path, (user.Path() / "Revivazero" / "CurrentSession.vu5").string());
    EXPECT_EQ(PresetList::ProgramCustomFolder, (Library() / "Custom").string());
    EXPECT_FALSE(fs::exists(Library() / "Custom"));  // made only by a custom save
}

TEST_F(PresetListTest, HeadedLibraryListsSubFoldersWithLooksAndMergesCustom) {
    WriteExposureLook(Library() / "Top.vu5", 1.0, {.icon = true});
    WriteExposureLook(Library() / "Basic" / "Warm.bak", 0.5);  // recognised by its header, titled Warm
    WriteExposureLook(Library() / "Basic" / "Cool.vu5", -0.5);
    fs::create_directories(Library() / "Empty");
    WriteWholeFile((Library() / "Empty" / "notes.vu5").string(), {'n', 'o'});
    WriteExposureLook(Library() / "Custom" / "Mine.vu5", 2.0);
    WriteExposureLook(UserCustom() / "Yours.vu5", 3.0);
    WriteExposureLook(UserCustom() / "Theirs.vu5", 4.0);
    // A custom tool file with the look extension is no look.
    WriteWholeFile((Library() / "Basic" / "Tool.vu5").string(), StreamBytes().Header('VU5t', 2).bytes);
    library.Reload();

    ASSERT_EQ(library.GetCategoryCount(), 2);
    EXPECT_EQ(library.GetCategory(1)->GetCategoryName(), "Basic");
    EXPECT_EQ(library.GetCategory(2)->GetCategoryName(), "Custom");
    EXPECT_EQ(library.GetCategory(3), nullptr);
    EXPECT_EQ(library.GetLookCount(), 1);
    EXPECT_EQ(library.GetCategory(1)->GetLookCount(), 2);
    EXPECT_EQ(Name(1, 0), "Cool");
    EXPECT_EQ(Name(1, 1), "Warm");
    ASSERT_EQ(library.GetCategory(2)->GetLookCount(), 3);
    EXPECT_EQ(Name(2, 0), "Mine");  // the program's custom looks first
    EXPECT_EQ(Name(2, 1), "Theirs");
    EXPECT_EQ(Name(2, 2), "Yours");
    ASSERT_NE(library.GetLookIcon(0, 0), nullptr);
    EXPECT_EQ(library.GetLookIcon(0, 0)->width, 2);
    ASSERT_NE(library.GetLookIcon(1, 0), nullptr);
    EXPECT_EQ(library.GetLookIcon(1, 0)->pixels, nullptr);  // no icon: empty, not null
    for (int c = 0; c <= 2; ++c)
        for (int i = 0; i < library.GetCategory(c)->GetLookCount(); ++i) {
            ASSERT_NE(library.GetSampleLook(c, i), nullptr);
            EXPECT_EQ(library.GetLookThumbnail(c, i)->width, SampleImage::kWidth);
            EXPECT_TRUE(library.GetSampleLook(c, i)->pending);
        }

    // Without a "Custom" sub-folder the user's custom looks still make the "Custom" category.
    fs::remove_all(Library() / "Custom");
    library.Reload();
    ASSERT_EQ(library.GetCategoryCount(), 2);
    EXPECT_EQ(library.GetCategory(2)->GetCategoryName(), "Custom");
    EXPECT_EQ(library.GetCategory(2)->GetLookCount(), 2);
}

TEST_F(PresetListTest, TopOnlyAndEmptyLibraries) {
    library.Reload();
    EXPECT_EQ(library.GetLookCount(), 0);
    EXPECT_EQ(library.GetCategoryCount(), 0);
    EXPECT_EQ(library.GetCategory(1), nullptr);
    WriteExposureLook(Library() / "A.vu5", 1.0);
    WriteExposureLook(Library() / "B.vu5", 2.0);
    library.Reload();
    EXPECT_EQ(library.GetLookCount(), 2);
    EXPECT_EQ(library.GetCategoryCount(), 0);
}

TEST_F(PresetListTest, SearchesByNameAndByFileAndTheSelectedName) {
    WriteExposureLook(Library() / "Warm.vu5", 1.0);
    WriteExposureLook(Library() / "Untitled Look.vu5", 1.0);
    WriteExposureLook(Library() / "Basic" / "Cool.vu5", 1.0);
    WriteExposureLook(Library() / "Custom" / "Warm.vu5", 1.0);
    library.Reload();
    struct ByName {
        const char* category;
        const char* look;
        bool found;
        int c, i;
    } byName[] = {
        {nullptr, "Warm", true, 0, 1},      // category 0 first
        {"Custom", "Warm", true, 2, 0},     // that category only
        {"Basic", "Warm", false, -1, -1},
        {nullptr, "warm", false, -1, -1},  // letter case counts
        {nullptr, "Cool", true, 1, 0},
        {nullptr, "Untitled Look", true, -2, -2},  // the untitled look, not the file of that name
        {"Custom", "Untitled Look", false, -1, -1},
    };
    for (const ByName& b : byName) {
        int c = 99, i = 99;
        EXPECT_EQ(library.FindLookByName(b.category, b.look, c, i), b.found) << b.look;
        EXPECT_EQ(c, b.c) << b.look;
        EXPECT_EQ(i, b.i) << b.look;
    }
    int c = 0, i = 0;
    EXPECT_TRUE(library.FindLookByFile(XFileSpec((Library() / "Custom" / "Warm.vu5").string()), c, i));
    EXPECT_EQ(c, 2);
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(library.FindLookByFile(XFileSpec((Library() / "Nope.vu5").string()), c, i));
    EXPECT_EQ(c, -1);

    struct Selected {
        LookSelection selection;
        const char* name;
    } selected[] = {
        {{-2, -2}, "Untitled Look"}, {{-1, -1}, ""}, {{-3, 5}, ""}, {{1, -1}, ""}, {{7, 0}, "kept"}, {{1, 0}, "Cool"}, {{0, 9}, "kept"},
    };
    for (const Selected& s : selected) {
        LookSelection::Current() = s.selection;
        std::string name = "kept";
        library.GetSelectedLookName(name);
        EXPECT_EQ(name, s.name) << s.selection.category << ", " << s.selection.index;
    }
    // Range rules of the getters.
    EXPECT_EQ(library.GetLookIcon(0, library.GetLookCount()), nullptr);
    EXPECT_EQ(library.GetSampleLook(-1, 0), nullptr);
    EXPECT_EQ(library.GetLookThumbnail(3, 0), nullptr);
    XFileSpec spec("kept");
    EXPECT_FALSE(library.GetLookFileSpec(0, -1, spec));
    EXPECT_EQ(spec.path, "kept");
}

// A damaged look in the library is listed (its header is whole) or skipped, and its sample shows the
// sample picture unchanged; nothing crashes.
TEST_F(PresetListTest, DamagedLooksAreListedOrSkipped) {
    WriteExposureLook(Library() / "Good.vu5", 1.0, {.icon = true});
    std::vector<uint8_t> whole = ReadWholeFile((Library() / "Good.vu5").string());
    for (size_t cut : {size_t{9}, size_t{30}, whole.size() - 3}) {
        whole.resize(std::max<size_t>(cut, 8));
        WriteWholeFile((Library() / ("Cut" + std::to_string(cut) + ".vu5")).string(), whole);
        whole = ReadWholeFile((Library() / "Good.vu5").string());
    }
    WriteWholeFile((Library() / "Junk.vu5").string(), {0xFF, 0xFF});
    WriteWholeFile((Library() / "Lies.vu5").string(),
                   StreamBytes().Header().Chunk('imag', StreamBytes().U32(65535).U32(65535).U32(65535 * 4)).Chunk('#tls', StreamBytes().U32(1)).bytes);
    library.Reload();
    EXPECT_EQ(library.GetLookCount(), 5);  // three cut looks, Good and Lies; Junk has no header
    for (int i = 0; i < library.GetLookCount(); ++i) {
        const std::string name = Name(0, i);
        ASSERT_NE(library.GetSampleLook(0, i), nullptr) << name;
        if (name != "Good") {
            EXPECT_TRUE(library.GetSampleLook(0, i)->tools.empty()) << name;
        }
        if (name == "Lies") {
            EXPECT_EQ(library.GetLookIcon(0, i)->pixels, nullptr);
        }
    }
}

// A look from another program may carry large images beside its tools (here a 4096 x 4352 input
// image, 68 MiB): it is listed with its icon, and its tools and name load.
TEST_F(PresetListTest, ALookWithAnImageOfTensOfMegabytesIsListedAndLoads) {
    const fs::path path = Library() / "Imported.vu5";
    WriteExposureLook(path, 1.5, {.name = "Imported", .icon = true});
    const std::vector<uint8_t> look = ReadWholeFile(path.string());
    constexpr uint32_t kWidth = 4096, kHeight = 4352, kRow = kWidth * 4;
    // The header, the large record first (its pixels a sparse run of zeros), then the look's chunks.
    const uint64_t pixelsEnd = 8 + 8 + 12 + uint64_t{kRow} * kHeight;
    std::vector<uint8_t> head(look.begin(), look.begin() + 8);
    const StreamBytes record = StreamBytes().U32('imgi').U32(static_cast<uint32_t>(12 + uint64_t{kRow} * kHeight)).U32(kWidth).U32(kHeight).U32(kRow);
    head.insert(head.end(), record.bytes.begin(), record.bytes.end());
    WriteWholeFile(path.string(), head);
    fs::resize_file(path, pixelsEnd);
    {
        std::ofstream rest(path, std::ios::binary | std::ios::app);
        rest.write(reinterpret_cast<const char*>(look.data() + 8), static_cast<std::streamsize>(look.size() - 8));
    }
    ASSERT_GT(fs::file_size(path), uint64_t{64} << 20);

    library.Reload();
    ASSERT_EQ(library.GetLookCount(), 1);
    const PresetFile::Image* icon = library.GetLookIcon(0, 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->pixels, nullptr);
    EXPECT_EQ(icon->width, 2);
    ASSERT_NE(library.GetSampleLook(0, 0), nullptr);
    ASSERT_EQ(library.GetSampleLook(0, 0)->tools.size(), 1u);
    EXPECT_EQ(library.GetSampleLook(0, 0)->tools[0]->values[0], 1.5);

    PresetFile read;
    EXPECT_TRUE(read.Check(XFileSpec(path.string()), PresetFile::kTools));
    EXPECT_EQ(read.name, "Imported");
    ASSERT_EQ(read.tools.size(), 1u);
    EXPECT_EQ(read.tools[0]->toolId, ToolId('expo'));
}

// The thumbnail pass runs on its own thread as in the editor while the library reloads and refreshes
// again and again; AddressSanitizer reports any sample look freed under the pass.
TEST_F(PresetListTest, ReloadWhileThumbnailsRender) {
    for (int i = 0; i < 6; ++i) WriteExposureLook(Library() / (std::string("L").append(std::to_string(i)) + ".vu5"), 0.25 * i);
    std::mutex m;
    std::condition_variable wake;
    bool requested = false, stop = false;
    std::atomic<int> passes{0};
    pipeline.SetRenderRequestHook([&](uint32_t kind, int32_t) {
        if (kind != 6) return;
        std::lock_guard hold(m);
        requested = true;
        wake.notify_one();
    });
    std::thread renderThread([&] {
        for (;;) {
            {
                std::unique_lock hold(m);
                wake.wait(hold, [&] { return requested || stop; });
                if (stop) break;
                requested = false;
            }
            pipeline.RunThumbnails();
            ++passes;
        }
    });
    for (int round = 0; round < 30; ++round) {
        library.Reload();
        for (int i = 0; i < library.GetLookCount(); ++i) library.GetSampleLook(0, i)->RequestThumbnail();
        if (round % 3 == 1) {
            library.RefreshThumbnails();  // pending again while still queued: queued twice
            for (int i = 0; i < library.GetLookCount(); ++i) library.GetSampleLook(0, i)->RequestThumbnail();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300 * (round % 4)));
    }
    library.Clear();
    {
        std::lock_guard hold(m);
        stop = true;
        wake.notify_one();
    }
    renderThread.join();
    EXPECT_GT(passes.load(), 0);
    pipeline.RunThumbnails();  // no request left: every one was cancelled with its builder
    pipeline.SetRenderRequestHook({});
}

// A sample look refreshed while queued is queued twice; giving it up must leave no request behind,
// or a later pass would render it after the Pipeline deleted it.
TEST_F(PresetListTest, GivenUpSampleLooksLeaveNoRequestBehind) {
    WriteExposureLook(Library() / "A.vu5", 1.0);
    library.Reload();
    ASSERT_TRUE(library.GetSampleLook(0, 0)->RequestThumbnail());
    library.RefreshThumbnails();
    ASSERT_TRUE(library.GetSampleLook(0, 0)->RequestThumbnail());
    library.Reload();
    EXPECT_EQ(pipeline.NextThumbnail(), nullptr);
    pipeline.RunThumbnails();
}

// The sample refreshed while a thumbnail is asked for (a new picture, or a new decode of it): after
// the tray has asked again for every pending look, each thumbnail is its look applied once to the
// fresh sample, whichever came first, the pass or the tray's next request.
TEST_F(PresetListTest, ARefreshWhileAThumbnailWaitsLeavesTheLookAppliedOnce) {
    WriteWholeFile((program.Path() / "sample.raw").string(), std::vector<uint8_t>(120 * 90 * 3, 60));
    SampleImage::Instance().Load(false);
    WriteExposureLook(Library() / "A.vu5", 1.0);
    WriteExposureLook(Library() / "B.vu5", 1.0);  // asked for once only, after every refresh
    // Steps: q the tray asks for A's thumbnail, r the sample is refreshed, p a thumbnail pass.
    for (const char* steps : {"qrqp", "qrpqp", "qrrqp", "qpr"}) {
        SCOPED_TRACE(steps);
        library.Reload();
        SampleLook::Builder* a = library.GetSampleLook(0, 0);
        SampleLook::Builder* b = library.GetSampleLook(0, 1);
        ASSERT_TRUE(a && b);
        for (const char* s = steps; *s; ++s) {
            if (*s == 'q') a->RequestThumbnail();
            if (*s == 'r') library.RefreshThumbnails();
            if (*s == 'p') pipeline.RunThumbnails();
        }
        // The tray's later polls.
        for (int poll = 0; poll < 3; ++poll) {
            a->RequestThumbnail();
            b->RequestThumbnail();
            pipeline.RunThumbnails();
        }
        const uint32_t once = b->thumbnail.Row(40)[60].argb;
        EXPECT_NE(once & 0xFF, 60u) << "the look did not render";
        EXPECT_EQ(a->thumbnail.Row(40)[60].argb, once);
    }
}

// An editor whose render thread makes no pass (busy, or none at all) reloads its library again and
// again: the looks it gives up are freed, not kept for a pass that never comes.
TEST_F(PresetListTest, ReloadsWithoutARenderPassKeepNothingBehind) {
    for (int i = 0; i < 3; ++i) WriteExposureLook(Library() / (std::string("L").append(std::to_string(i)) + ".vu5"), 0.5 * i);
    for (int round = 0; round < 200; ++round) {
        library.Reload();
        ASSERT_EQ(library.GetLookCount(), 3);
        if (round % 2 == 0)
            for (int i = 0; i < library.GetLookCount(); ++i) library.GetSampleLook(0, i)->RequestThumbnail();
    }
    library.Clear();
    EXPECT_EQ(pipeline.DeferredCount(), 0u);
    EXPECT_EQ(pipeline.NextThumbnail(), nullptr);
}

TEST_F(PresetListTest, SaveLookRecordsTheSelectedLooksName) {
    WriteExposureLook(Library() / "Basic" / "Cool.vu5", 1.0);
    library.Reload();
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.AppendTool(CreateTool('expo'));
    }
    struct Case {
        LookSelection selection;
        bool hidden;
        const char* name;  // null: no name chunk
    } cases[] = {
        {{-2, -2}, false, "Untitled Look"}, {{-1, -1}, false, nullptr}, {{1, 0}, false, "Cool"}, {{1, 5}, true, nullptr},
    };
    for (const Case& c : cases) {
        LookSelection::Current() = c.selection;
        pipeline.ioToolsHidden = c.hidden;
        ASSERT_TRUE(library.SaveLook(XFileSpec((program.Path() / "saved.tmp").string()), nullptr));
        PresetFile look;
        ASSERT_TRUE(look.Check(XFileSpec((program.Path() / "saved.vu5").string()), 31));
        EXPECT_EQ(look.name, c.name ? c.name : "");
        EXPECT_EQ(look.tools.size(), 1u);
        EXPECT_EQ(look.inputTool != nullptr, !c.hidden);
        EXPECT_EQ(look.outputTool != nullptr, !c.hidden);
        EXPECT_EQ(look.previewTool != nullptr, !c.hidden);
    }
    pipeline.ioToolsHidden = false;
    EXPECT_EQ(library.GetCategoryCount(), 1);  // reloaded after each save
}

// A save that fails half way (here the file size limit) leaves the look that was there, and nothing
// beside it.
TEST_F(PresetListTest, AFailedSaveLeavesTheOldLookWhole) {
    WriteExposureLook(Library() / "Keep.vu5", 1.0);
    const std::vector<uint8_t> before = ReadWholeFile((Library() / "Keep.vu5").string());
    PresetList::Image bigIcon;
    ASSERT_TRUE(bigIcon.AllocatePixels(200, 200, false));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = library.SaveLook(XFileSpec((Library() / "Keep").string()), &bigIcon);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadWholeFile((Library() / "Keep.vu5").string()), before);
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(Library())) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1u);
}

TEST_F(PresetListTest, SaveCustomLookRefusesNamesThatLeaveTheFolder) {
    std::vector<std::string> messages;
    int questions = 0;
    library.SetHooks({[&](const std::string&) { return ++questions, true; },
                      [&](const std::string& m) { messages.push_back(m); }, {}, {}});
    const auto outside = [&] {
        size_t n = 0;
        for (const auto& e : fs::recursive_directory_iterator(user.Path())) n += e.is_regular_file() ? 1 : 0;
        for (const auto& e : fs::recursive_directory_iterator(program.Path())) n += e.is_regular_file() ? 1 : 0;
        return n;
    };
    for (const char* bad : {"../Escape", "a/b", "..", ".hidden", "back\\slash", "new\nline", "", "x..y"}) {
        messages.clear();
        EXPECT_FALSE(library.SaveCustomLook(bad)) << bad;
        ASSERT_EQ(messages.size(), 1u) << bad;
        EXPECT_FALSE(messages[0].empty());
    }
    EXPECT_FALSE(library.SaveCustomLook(std::string(260, 'n')));
    EXPECT_EQ(outside(), 0u);
    EXPECT_EQ(questions, 0);
}

TEST_F(PresetListTest, SaveCustomLookAsksBeforeReplacingAndSelectsTheLook) {
    bool answer = false;
    std::vector<std::string> questions, messages;
    library.SetHooks({[&](const std::string& q) { return questions.push_back(q), answer; },
                      [&](const std::string& m) { messages.push_back(m); }, {}, {}});
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.AppendTool(CreateTool('expo'));
    }
    ASSERT_TRUE(library.SaveCustomLook("Warm"));
    const fs::path warm = UserCustom() / "Warm.vu5";
    ASSERT_TRUE(fs::exists(warm));
    EXPECT_TRUE(fs::is_directory(Library() / "Custom"));
    EXPECT_TRUE(questions.empty());
    ASSERT_EQ(library.GetCategoryCount(), 1);
    EXPECT_EQ(LookSelection::Current().category, 1);
    EXPECT_EQ(LookSelection::Current().index, 0);

    const auto first = ReadWholeFile(warm.string());
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.AppendTool(CreateTool('expo'));
    }
    LookSelection::Current() = {-1, -1};
    EXPECT_FALSE(library.SaveCustomLook("Warm"));  // Cancel
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "There is already a custom look named \"Warm\". Do you want to replace it?");
    EXPECT_EQ(ReadWholeFile(warm.string()), first);
    EXPECT_EQ(LookSelection::Current().category, -1);
    answer = true;
    EXPECT_TRUE(library.SaveCustomLook("Warm"));
    EXPECT_NE(ReadWholeFile(warm.string()), first);
    EXPECT_EQ(LookSelection::Current().category, 1);

    WriteWholeFile((UserCustom() / "Empty.vu5").string(), {});
    questions.clear();
    EXPECT_TRUE(library.SaveCustomLook("Empty"));  // a file of length 0 is replaced without a question
    EXPECT_TRUE(questions.empty());

    EXPECT_TRUE(messages.empty());
}

// A dot in a typed name is part of the name: the look is written, listed and selected as typed, and a
// look whose name is the typed one cut at a dot is neither asked about nor touched.
TEST_F(PresetListTest, DottedNamesAreSavedAndListedAsTyped) {
    std::vector<std::string> questions;
    library.SetHooks({[&](const std::string& q) { return questions.push_back(q), true; }, {}, {}, {}});
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.AppendTool(CreateTool('expo'));
    }
    WriteExposureLook(UserCustom() / "Warm v1.vu5", 1.0);
    WriteExposureLook(UserCustom() / "Mr.vu5", 1.0);
    const auto warmV1 = ReadWholeFile((UserCustom() / "Warm v1.vu5").string());
    const auto mr = ReadWholeFile((UserCustom() / "Mr.vu5").string());
    for (const std::string name : {"Mr. Smith", "Kodak 5219 (v.2)", "Warm v1.2", "Grade 3.5", "a.b.c"}) {
        LookSelection::Current() = {-1, -1};
        ASSERT_TRUE(library.SaveCustomLook(name)) << name;
        EXPECT_TRUE(fs::is_regular_file(UserCustom() / (name + ".vu5"))) << name;
        ASSERT_GE(LookSelection::Current().category, 1) << name << " is listed under the name typed";
        EXPECT_EQ(Name(LookSelection::Current().category, LookSelection::Current().index), name);
    }
    EXPECT_EQ(questions.size(), 0u);
    EXPECT_EQ(ReadWholeFile((UserCustom() / "Warm v1.vu5").string()), warmV1);
    EXPECT_EQ(ReadWholeFile((UserCustom() / "Mr.vu5").string()), mr);
    EXPECT_FALSE(fs::exists(UserCustom() / "Kodak 5219 (v.vu5"));
    EXPECT_FALSE(fs::exists(UserCustom() / "Grade 3.vu5"));

    questions.clear();
    EXPECT_TRUE(library.SaveCustomLook("Warm v1.2"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "There is already a custom look named \"Warm v1.2\". Do you want to replace it?");
}

// Saves into the library and the session follow links (the link stays, the file it leads to takes the
// look), refuse a read-only look with a message before asking anything, and take every name the file
// system takes; a save killed in an earlier run leaves nothing behind once the folders are set up.
TEST_F(PresetListTest, SavesFollowLinksRefuseReadOnlyLooksAndTakeEveryLegalName) {
    std::vector<std::string> questions, messages;
    library.SetHooks({[&](const std::string& q) { return questions.push_back(q), true; },
                      [&](const std::string& m) { messages.push_back(m); }, {}, {}});
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.AppendTool(CreateTool('expo'));
    }
    const fs::path elsewhere = user.Path() / "elsewhere.vu5";
    WriteExposureLook(elsewhere, 2.0);
    const auto old = ReadWholeFile(elsewhere.string());
    fs::create_symlink(elsewhere, UserCustom() / "Linked.vu5");
    EXPECT_TRUE(library.SaveCustomLook("Linked"));
    EXPECT_TRUE(fs::is_symlink(UserCustom() / "Linked.vu5"));
    EXPECT_NE(ReadWholeFile(elsewhere.string()), old);
    EXPECT_EQ(questions.size(), 1u);

    WriteExposureLook(UserCustom() / "Locked.vu5", 1.0);
    fs::permissions(UserCustom() / "Locked.vu5", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto locked = ReadWholeFile((UserCustom() / "Locked.vu5").string());
    questions.clear();
    EXPECT_FALSE(library.SaveCustomLook("Locked"));
    EXPECT_TRUE(questions.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "This look cannot be replaced: its file is read-only or is not an ordinary file.");
    EXPECT_EQ(ReadWholeFile((UserCustom() / "Locked.vu5").string()), locked);

    // A link to a file that is no look is not listed, and a save never writes over what it leads to;
    // a link to a name where nothing is yet takes the look.
    const fs::path notes = user.Path() / "notes.txt";
    WriteWholeFile(notes.string(), {'k', 'e', 'e', 'p', '\n'});
    fs::create_symlink(notes, UserCustom() / "Keep.vu5");
    fs::create_symlink(user.Path() / "new-look.vu5", UserCustom() / "Fresh.vu5");
    library.Reload();
    int category = 0, index = 0;
    EXPECT_FALSE(library.FindLookByName(nullptr, "Keep", category, index));
    questions.clear();
    messages.clear();
    EXPECT_FALSE(library.SaveCustomLook("Keep"));
    EXPECT_TRUE(questions.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "This look cannot be replaced: its name is a link to a file that is no look.");
    EXPECT_FALSE(library.SaveLook(XFileSpec((UserCustom() / "Keep").string()), nullptr));
    EXPECT_EQ(ReadWholeFile(notes.string()), (std::vector<uint8_t>{'k', 'e', 'e', 'p', '\n'}));
    EXPECT_TRUE(fs::is_symlink(UserCustom() / "Keep.vu5"));
    messages.clear();
    EXPECT_TRUE(library.SaveCustomLook("Fresh"));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(PresetList::IsLookFile(XFileSpec((user.Path() / "new-look.vu5").string())));

    // 251 bytes and ".vu5" are the longest name a file can have; one more is refused by its name.
    messages.clear();
    EXPECT_TRUE(library.SaveCustomLook(std::string(251, 'L')));
    EXPECT_TRUE(fs::exists(UserCustom() / (std::string(251, 'L') + ".vu5")));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(library.SaveCustomLook(std::string(252, 'L')));
    ASSERT_EQ(messages.size(), 1u);

    const fs::path sessionFile = user.Path() / "kept-session.vu5";
    WriteExposureLook(sessionFile, 0.5);
    fs::remove(PresetList::CurrentSessionSpec.path);
    fs::create_symlink(sessionFile, PresetList::CurrentSessionSpec.path);
    const auto sessionBefore = ReadWholeFile(sessionFile.string());
    EXPECT_TRUE(library.SaveLook(PresetList::CurrentSessionSpec, nullptr));
    EXPECT_TRUE(fs::is_symlink(PresetList::CurrentSessionSpec.path));
    EXPECT_NE(ReadWholeFile(sessionFile.string()), sessionBefore);

    for (const fs::path& folder : {UserCustom(), fs::path(PresetList::CurrentSessionSpec.path).parent_path()})
        WriteWholeFile((folder / ".rzsave-00000000dead").string(), {1, 2, 3});
    library.InitFolders(program.Path().string(), user.Path().string());
    EXPECT_FALSE(fs::exists(UserCustom() / ".rzsave-00000000dead"));
    EXPECT_FALSE(fs::exists(fs::path(PresetList::CurrentSessionSpec.path).parent_path() / ".rzsave-00000000dead"));
}

// A look being read elsewhere (by another stream of this editor, or by another editor) is still a
// look: a save through a link to it replaces it as one to a look nobody reads.
TEST_F(PresetListTest, ASaveThroughALinkToALookBeingReadElsewhereReplacesIt) {
    std::vector<std::string> messages;
    library.SetHooks({[](const std::string&) { return true; }, [&](const std::string& m) { messages.push_back(m); }, {}, {}});
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.AppendTool(CreateTool('expo'));
    }
    const fs::path elsewhere = user.Path() / "elsewhere.vu5";
    const std::string target = elsewhere.string();
    fs::create_symlink(elsewhere, UserCustom() / "Linked.vu5");
    for (const bool otherProcess : {false, true}) {
        WriteExposureLook(elsewhere, 2.0);
        const auto old = ReadWholeFile(target);
        XFile reader;
        std::unique_ptr<TestSupport::ChildProcess> child;
        if (otherProcess) {
            child = std::make_unique<TestSupport::ChildProcess>([&](int report) {
                FileIO::Handle held = FileIO::kNoHandle;
                if (FileIO::OpenExisting(target.c_str(), held) != 0) return 1;
                TestSupport::ChildProcess::Report(report, 'h');
                for (;;) pause();
            });
            ASSERT_EQ(child->Read(10000), 'h');
        } else {
            reader.Open(XFileSpec(target), XFile::OpenMode::kRead);
        }
        messages.clear();
        EXPECT_TRUE(library.SaveCustomLook("Linked")) << (otherProcess ? "another process" : "this process");
        EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
        EXPECT_NE(ReadWholeFile(target), old);
        EXPECT_TRUE(fs::is_symlink(UserCustom() / "Linked.vu5"));
    }
}

// Looks that others read stay in the library, read whole: a stream of this editor, or another
// process holding a shared lock as any reader that shares the file does (`flock -s`). A look that a
// writer holds all through the listing is not left out either: it is listed unread, to be read when
// applied, and the next listing after the writer reads it whole.
TEST_F(PresetListTest, LooksOthersReadAreListedWholeAndOnesAWriterHoldsAreListed) {
    const fs::path lowKey = Library() / "Low Key.vu5", warm = Library() / "Tone" / "Warm.vu5";
    WriteExposureLook(Library() / "Clean Punch.vu5", 1.0, {.icon = true});
    WriteExposureLook(lowKey, -1.0, {.icon = true});
    WriteExposureLook(warm, 0.5, {.icon = true});
    struct Case {
        const char* what;
        bool otherProcess;
        bool writer;
    };
    const Case cases[] = {
        {"streams of this editor read them", false, false},
        {"another process holds shared locks", true, false},
        {"a stream of this editor writes them", false, true},
        {"another process holds exclusive locks", true, true},
    };
    const auto listedWhole = [&](int category, int index, const char* name, double stops) {
        EXPECT_EQ(Name(category, index), name);
        const PresetFile::Image* icon = library.GetLookIcon(category, index);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->width, 2) << name << "'s icon";
        SampleLook::Builder* sample = library.GetSampleLook(category, index);
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(sample->tools.size(), 1u) << name << "'s sample look";
        EXPECT_EQ(sample->tools[0]->values[0], stops);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<XFile>> streams;
        std::unique_ptr<TestSupport::ChildProcess> child;
        if (c.otherProcess) {
            child = TestSupport::HoldFileLocks({lowKey, warm}, c.writer ? LOCK_EX : LOCK_SH);
            ASSERT_NE(child, nullptr);
        } else {
            for (const fs::path& look : {lowKey, warm}) {
                streams.push_back(std::make_unique<XFile>());
                streams.back()->Open(XFileSpec(look.string()), c.writer ? XFile::OpenMode::kReadWrite : XFile::OpenMode::kRead);
            }
        }
        library.Reload();
        ASSERT_EQ(library.GetLookCount(), 2);
        ASSERT_EQ(library.GetCategoryCount(), 1);
        EXPECT_EQ(library.GetCategory(1)->GetCategoryName(), "Tone");
        ASSERT_EQ(library.GetCategory(1)->GetLookCount(), 1);
        listedWhole(0, 0, "Clean Punch", 1.0);
        if (!c.writer) {
            listedWhole(0, 1, "Low Key", -1.0);
            listedWhole(1, 0, "Warm", 0.5);
            continue;
        }
        EXPECT_EQ(Name(0, 1), "Low Key");
        EXPECT_EQ(Name(1, 0), "Warm");
        ASSERT_NE(library.GetLookIcon(0, 1), nullptr);
        EXPECT_EQ(library.GetLookIcon(0, 1)->pixels, nullptr) << "read while the writer held it";
        streams.clear();
        child.reset();
        library.Reload();
        listedWhole(0, 1, "Low Key", -1.0);
        listedWhole(1, 0, "Warm", 0.5);
    }
}

// Telling a file's kind reads its header, not what a walk of the whole look would read ahead: the
// library's listing checks every file of its folders.
TEST_F(PresetListTest, AHeaderCheckReadsUnderAPage) {
    const fs::path path = Library() / "Large.vu5";
    {
        PipelineScope::ToolList tools;
        tools.push_back(CreateTool('expo'));
        PresetFile::Image icon;
        ASSERT_TRUE(icon.AllocatePixels(384, 48, false));  // as large as the library's own icons
        ASSERT_TRUE(PresetFile().Write(XFileSpec(path.string()), PresetFile::kTools | PresetFile::kImages, tools, &icon, nullptr,
                                       nullptr, nullptr, 0, 1.0));
    }
    ASSERT_GT(fs::file_size(path), uint64_t{64} * 1024);
    const auto bytesRead = [] {
        // The process's read counter: every byte a read() handed back, whatever the stream.
        std::ifstream io("/proc/self/io");
        std::string key;
        uint64_t value = 0;
        while (io >> key >> value)
            if (key == "rchar:") return value;
        return uint64_t{0};
    };
    for (const XFile::OpenMode mode : {XFile::OpenMode::kRead, XFile::OpenMode::kReadUnlocked}) {
        const uint64_t before = bytesRead();
        EXPECT_TRUE(PresetList::IsLookFile(XFileSpec(path.string()), mode));
        const uint64_t read = bytesRead() - before;
        EXPECT_LT(read, 4096u) << (mode == XFile::OpenMode::kRead ? "locked" : "unlocked");
    }
}

// The starter library, its sub-folders and the user's Custom folder may each be links to folders kept
// elsewhere: they are listed as if they were there, a look saved through the link is listed at once, and
// a program Custom folder that leads to the user's lists each look once.
TEST_F(PresetListTest, FoldersThatAreLinksAreListed) {
    TempFolder elsewhere;
    WriteExposureLook(elsewhere.Path() / "starter" / "Top.vu5", 1.0);
    WriteExposureLook(elsewhere.Path() / "basic" / "Warm.vu5", 0.5);
    WriteExposureLook(elsewhere.Path() / "mine" / "Mine.vu5", 2.0);
    fs::remove_all(Library());
    fs::create_directory_symlink(elsewhere.Path() / "starter", Library());
    fs::create_directory_symlink(elsewhere.Path() / "basic", Library() / "Basic");
    fs::remove_all(UserCustom());
    fs::create_directory_symlink(elsewhere.Path() / "mine", UserCustom());
    library.Reload();
    EXPECT_EQ(library.GetLookCount(), 1);
    ASSERT_EQ(library.GetCategoryCount(), 2);
    EXPECT_EQ(library.GetCategory(1)->GetCategoryName(), "Basic");
    EXPECT_EQ(Name(1, 0), "Warm");
    EXPECT_EQ(library.GetCategory(2)->GetCategoryName(), "Custom");
    EXPECT_EQ(Name(2, 0), "Mine");

    PresetList::ProgramCustomFolder = (program.Path() / "not-there" / "Custom").string();
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.AppendTool(CreateTool('expo'));
    }
    ASSERT_TRUE(library.SaveCustomLook("Saved"));
    EXPECT_TRUE(fs::is_regular_file(elsewhere.Path() / "mine" / "Saved.vu5"));
    EXPECT_TRUE(fs::is_symlink(UserCustom()));
    ASSERT_EQ(library.GetCategory(2)->GetLookCount(), 2);
    EXPECT_EQ(LookSelection::Current().category, 2);
    EXPECT_EQ(Name(2, LookSelection::Current().index), "Saved");

    fs::create_directory_symlink(elsewhere.Path() / "mine", Library() / "Custom");
    library.Reload();
    ASSERT_EQ(library.GetCategoryCount(), 2);
    EXPECT_EQ(library.GetCategory(2)->GetCategoryName(), "Custom");
    EXPECT_EQ(library.GetCategory(2)->GetLookCount(), 2);
}

// An installed program's library has no "Custom" folder and cannot be given one: the user's own looks
// are listed all the same, in a "Custom" category among the others, and a look saved there is listed
// and selected at once.
TEST_F(PresetListTest, TheUsersLooksAreListedWithoutAProgramCustomFolder) {
    WriteExposureLook(Library() / "Alpha" / "A.vu5", 1.0);
    WriteExposureLook(Library() / "Zulu" / "Z.vu5", 1.0);
    WriteExposureLook(UserCustom() / "Mine.vu5", 0.5);
    fs::remove_all(Library() / "Custom");
    library.Reload();
    ASSERT_EQ(library.GetCategoryCount(), 3);
    EXPECT_EQ(library.GetCategory(1)->GetCategoryName(), "Alpha");
    EXPECT_EQ(library.GetCategory(2)->GetCategoryName(), "Custom");
    EXPECT_EQ(library.GetCategory(3)->GetCategoryName(), "Zulu");
    EXPECT_EQ(library.GetCategory(2)->GetLookCount(), 1);
    EXPECT_EQ(Name(2, 0), "Mine");

    // The program folder is not writable (as installed): no Custom folder can be made in it.
    PresetList::ProgramCustomFolder = (program.Path() / "not-there" / "Custom").string();
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.AppendTool(CreateTool('expo'));
    }
    ASSERT_TRUE(library.SaveCustomLook("Second"));
    ASSERT_EQ(library.GetCategory(2)->GetLookCount(), 2);
    EXPECT_EQ(LookSelection::Current().category, 2);
    EXPECT_EQ(Name(2, LookSelection::Current().index), "Second");
}

}  // namespace
