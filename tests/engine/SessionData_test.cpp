// Session data in and out of the engine, and look bytes from hosts taken as untrusted.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "engine/RenderEngine.h"
#include "tests/engine/EngineTestLook.h"
#include "tests/support/TempDir.h"

using namespace EngineTest;

namespace {

struct ChainSummary {
    std::vector<uint32_t> ids;
    std::vector<std::vector<double>> values;
    double strength;
    uint32_t inputId;
    bool operator==(const ChainSummary&) const = default;
};

ChainSummary Summary() {
    Pipeline& p = Pipeline::Instance();
    CriticalSectionLock lock(p.renderLock);
    ChainSummary s{{}, {}, p.lookStrength, p.InputTool() ? p.InputTool()->toolId : 0u};
    for (int i = 0; i < p.ToolCount(); ++i) {
        s.ids.push_back(p.ToolAt(i)->toolId);
        s.values.push_back(p.ToolAt(i)->values);
    }
    return s;
}

class SessionData : public ::testing::Test {
protected:
    RenderEngine engine;  // makes the process's Pipeline
    Pipeline& pipeline = Pipeline::Instance();
};

}  // namespace

// The two flags after the length are both true in the first apply, and Summary() then matches the
// saved look, strength included; with the last flag false, the same bytes leave lookStrength at
// 1.0.
TEST_F(SessionData, AppliesTheLookWithItsOwnStrengthOrFull) {
    BuildLook(pipeline, 0.2, -0.5, 0.4);
    // Summary() is taken before SaveLook(), so the comparison at 187 checks that a save-then-apply
    // round trip reproduces the whole chain.
    const ChainSummary saved = Summary();
    const std::vector<uint8_t> look = SaveLook();
    ASSERT_FALSE(look.empty());

    // A different look is built first, so an apply that silently did nothing would fail the
    // comparison.
    BuildLook(pipeline, 0.0, 0.0, 1.0);
    ASSERT_TRUE(engine.ApplySessionData(look.data(), static_cast<int32_t>(look.size()), true, true));
    EXPECT_EQ(Summary(), saved);

    ASSERT_TRUE(engine.ApplySessionData(look.data(), static_cast<int32_t>(look.size()), true, false));
    EXPECT_EQ(pipeline.lookStrength, 1.0);

    // No bytes: nothing applied, nothing changed.
    pipeline.SetStrength(0.3);
    const ChainSummary before = Summary();
    // A zero length is refused even with a valid pointer: the call returns false and the chain,
    // strength included, stays as it was.
    EXPECT_FALSE(engine.ApplySessionData(look.data(), 0, true, true));
    EXPECT_EQ(Summary(), before);
}

// Each damaged copy is derived from one good look, so every case differs from valid data in
// exactly one place.
TEST_F(SessionData, TruncatedOrHostileBytesAreRefusedAndTheLookStays) {
    BuildLook(pipeline, 0.2, -0.5, 0.4);
    const std::vector<uint8_t> good = SaveLook();
    // Both offsets are asserted nonzero, so the 'tool' and 'strn' chunks were found past the head
    // at offset 0 that the "foreign type" case overwrites.
    const size_t tool = FindChunk(good, 'tool'), strn = FindChunk(good, 'strn');
    ASSERT_NE(tool, 0u);
    ASSERT_NE(strn, 0u);

    // cut keeps the first n bytes; patched overwrites bytes in place and keeps the length. Read as
    // a signed 32-bit word, 0xFFFFFFF8 is -8, the "negative chunk length" case.
    const auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
    const auto patched = [&](size_t at, std::vector<uint8_t> with) {
        std::vector<uint8_t> b = good;
        std::copy(with.begin(), with.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"cut inside the first chunk head", cut(12)},
        {"cut inside a tool's values", cut(tool + 30)},
        {"cut inside the strength", cut(strn + 12)},
        {"foreign type", patched(0, {'J', 'U', 'N', 'K'})},
        {"chunk length past the end", patched(tool + 4, {0x7F, 0xFF, 0xFF, 0xF0})},
        {"value count past the chunk", patched(tool + 16, {0x40, 0, 0, 0})},
        {"negative chunk length", patched(tool + 4, {0xFF, 0xFF, 0xFF, 0xF8})},
        {"noise", std::vector<uint8_t>(300, 0xEE)},
    };

    // A distinct current look and a destination pre-filled with 0x11 make any partial apply or
    // stray write show up in the checks below.
    BuildLook(pipeline, 0.0, 1.0, 0.9);
    const ChainSummary current = Summary();
    Frame src(kFormatRGBA8), dst(kFormatRGBA8, 0x11);
    src.FillRamp();
    const BufferDesc s = src.Desc(), d = dst.Desc();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(engine.ApplySessionData(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), true, true));
        EXPECT_EQ(Summary(), current);
        // The same bytes given to a frame render: refused, the frame untouched.
        EXPECT_EQ(engine.RenderFrame(&s, &d, c.bytes.data(), static_cast<int>(c.bytes.size()), 0x531, 1), -1);
        EXPECT_EQ(Summary(), current);
        EXPECT_EQ(dst.bytes, Frame(kFormatRGBA8, 0x11).bytes);
    }
}

// LoadSessionFile returns 1 on success and 0 on failure; every failing path is checked to leave
// the chain untouched.
TEST_F(SessionData, SessionFilesLoadAndAMissingFileIsAFailure) {
    TestSupport::TempDir dir;
    BuildLook(pipeline, 0.3, 0.25, 0.5);
    const std::vector<uint8_t> look = SaveLook();
    std::ofstream(dir / "CurrentSession.vu5", std::ios::binary).write(reinterpret_cast<const char*>(look.data()),
                                                                      static_cast<std::streamsize>(look.size()));
    BuildLook(pipeline, 0.0, 0.0, 1.0);
    const ChainSummary before = Summary();

    EXPECT_EQ(engine.LoadSessionFile((dir / "missing.vu5").c_str(), 1), 0);
    EXPECT_EQ(Summary(), before);
    // A FIFO is refused at once: nothing waits for a writer that never comes.
    ASSERT_EQ(mkfifo((dir / "pipe.vu5").c_str(), 0600), 0);
    EXPECT_EQ(engine.LoadSessionFile((dir / "pipe.vu5").c_str(), 1), 0);
    // The temp directory itself is also refused.
    EXPECT_EQ(engine.LoadSessionFile(dir.Path().c_str(), 1), 0);
    EXPECT_EQ(Summary(), before);

    EXPECT_EQ(engine.LoadSessionFile((dir / "CurrentSession.vu5").c_str(), 0), 1);
    // The 0.3 passed to BuildLook before saving reappears as the second tool's first value, so the
    // file's chain was applied.
    EXPECT_EQ(pipeline.ToolAt(1)->values[0], 0.3);
    EXPECT_EQ(pipeline.lookStrength, 1.0);  // a session file leaves the strength alone

    // The current session lies in the editor's folder; the path is composed once and kept.
    std::strcpy(engine.editorProgramPath, (dir / "RozuvodoreZU").c_str());
    BuildLook(pipeline, 0.0, 0.0, 1.0);
    EXPECT_EQ(engine.LoadCurrentSession(1), 1);
    EXPECT_EQ(pipeline.ToolAt(1)->values[0], 0.3);
    EXPECT_EQ(std::string(engine.currentSessionPath), dir / "CurrentSession.vu5");
    // No session file exists under /elsewhere, so the success here shows the stored path was used
    // rather than one rebuilt from the new editorProgramPath.
    std::strcpy(engine.editorProgramPath, "/elsewhere/RozuvodoreZU");
    EXPECT_EQ(engine.LoadCurrentSession(1), 1);
}

TEST_F(SessionData, StoredLookIsServedOnlyAtItsExactSize) {
    EXPECT_EQ(engine.GetSessionDataSize(), 0);
    uint8_t out[8] = {};
    EXPECT_EQ(engine.GetSessionData(out, 0), 0);

    const uint8_t stored[5] = {1, 2, 3, 4, 5};
    // The fixture sets storedLook and storedLookBytes directly, so the two getters are tested
    // apart from any apply.
    engine.storedLook = std::make_unique<uint8_t[]>(5);
    std::memcpy(engine.storedLook.get(), stored, 5);
    engine.storedLookBytes = 5;
    EXPECT_EQ(engine.GetSessionDataSize(), 5);
    // A buffer size other than the stored 5, here 4, returns 0 and writes nothing; out[0] stays at
    // its initial 0.
    EXPECT_EQ(engine.GetSessionData(out, 4), 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(engine.GetSessionData(out, 5), 1);
    EXPECT_EQ(engine.GetSessionData(out, 5), 1);  // reading does not consume it
    EXPECT_EQ(std::memcmp(out, stored, 5), 0);
}

TEST_F(SessionData, IconIsServedAsAlphaFirstBytesUntilTheNextCall) {
    LookPreset::PresetFile::Image icon;
    ASSERT_TRUE(icon.AllocatePixels(5, 3, false));
    // Pixel i is filled with byte 17*i, giving 15 distinct values from 0 to 238, so a shifted or
    // swapped row cannot compare equal.
    for (int i = 0; i < 15; ++i) std::memset(&icon.pixels[i], 17 * i, sizeof icon.pixels[i]);
    BuildLook(pipeline);
    const std::vector<uint8_t> withIcon = SaveLook(kFullLook | LookPreset::PresetFile::kImages, &icon);
    const std::vector<uint8_t> without = SaveLook();

    BufferDesc desc;
    desc.pixelAspect = 2.0f;
    ASSERT_EQ(engine.GetSessionIcon(withIcon.data(), static_cast<int>(withIcon.size()), &desc), 1);
    EXPECT_EQ(desc.format, kFormatARGB8);
    EXPECT_EQ(desc.width, 5);
    EXPECT_EQ(desc.height, 3);
    // On success pixelAspect is overwritten to 1.0 whatever the caller put there.
    EXPECT_EQ(desc.pixelAspect, 1.0f);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(std::memcmp(desc.Row(y), reinterpret_cast<const uint8_t*>(icon.pixels) + y * icon.rowBytes, 20), 0);

    desc.pixelAspect = 2.0f;
    EXPECT_EQ(engine.GetSessionIcon(without.data(), static_cast<int>(without.size()), &desc), 0);
    EXPECT_EQ(desc.pixels, nullptr);
    EXPECT_EQ(desc.width, 0);
    EXPECT_EQ(desc.pixelAspect, 2.0f);  // left as the caller had it
    // A call on a look without an icon also releases the image the earlier call served.
    EXPECT_EQ(engine.iconImage.pixels, nullptr);
}
