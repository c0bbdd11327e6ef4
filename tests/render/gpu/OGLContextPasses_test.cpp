#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/GpuHarness.h"
#include "support/ProgramRecorder.h"

using GpuHarness::Device;

namespace {

constexpr GLenum kRect = GL_TEXTURE_RECTANGLE_ARB;

// IEEE half from a float that a half holds exactly.
uint16_t Half(float f) {
    if (f == 0.0f) return 0;
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const int exponent = static_cast<int>((bits >> 23) & 0xff) - 127 + 15;
    return static_cast<uint16_t>(sign | (static_cast<uint32_t>(exponent) << 10) | ((bits >> 13) & 0x3ffu));
}

// Sample bytes of one pixel-layout code for a w x h image, and the bytes it reads back as.
struct FormatCase {
    int code;
    int channels;     // per pixel in memory
    int bytesPerSample;
    bool half;
};

}  // namespace

TEST(OGLContextPasses, EveryFrameFormatUploadsAndReadsBackUnchanged) {
    Device d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    OGLContext& gl = d.gl;
    constexpr int w = 5, h = 3;
    ASSERT_TRUE(gl.CreateRenderTargets(w, h, false));

    const FormatCase cases[] = {{0, 3, 1, false},  {1, 4, 1, false},  {2, 4, 1, false},  {3, 4, 1, false},
                                {4, 3, 2, false},  {5, 4, 2, false},  {6, 4, 2, false},  {7, 3, 2, true},
                                {8, 4, 2, true},   {9, 4, 2, true},   {10, 3, 4, false}, {11, 4, 4, false},
                                {12, 4, 4, false}, {13, 1, 1, false}, {14, 1, 2, false}, {15, 1, 2, true},
                                {16, 1, 4, false}, {17, 4, 4, false}};
    // One-channel codes upload as luminance and read back as alpha: the pass moves red into alpha.
    const std::string copy = "!!ARBfp1.0\nTEX result.color, fragment.texcoord, texture[0], RECT;\nEND\n";
    const std::string toAlpha = "!!ARBfp1.0\nTEMP t0;\nTEX t0, fragment.texcoord, texture[0], RECT;\n"
                                "MOV result.color, t0.xxxx;\nEND\n";
    for (const FormatCase& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        const size_t samples = static_cast<size_t>(w * h * c.channels);
        std::vector<uint8_t> in(samples * static_cast<size_t>(c.bytesPerSample));
        for (size_t i = 0; i < samples; ++i) {
            const float value = static_cast<float>((i * 37) % 29) / 28.0f * 1.5f - 0.25f;
            uint8_t* at = in.data() + i * static_cast<size_t>(c.bytesPerSample);
            if (c.half) {
                const uint16_t v = Half(static_cast<float>(static_cast<int>(value * 64.0f)) / 64.0f);
                std::memcpy(at, &v, 2);
            } else if (c.bytesPerSample == 1) {
                *at = static_cast<uint8_t>((i * 97 + 13) % 256);
            } else if (c.bytesPerSample == 2) {
                const uint16_t v = static_cast<uint16_t>((i * 4099 + 7) % 65536);
                std::memcpy(at, &v, 2);
            } else {
                std::memcpy(at, &value, 4);
            }
        }
        gl.UploadTexture(c.code, in.data(), w, h, w, true, 0, 0, kRect);
        gl.BeginRendering(0, true);
        const std::string& program = c.channels == 1 ? toAlpha : copy;
        ASSERT_TRUE(gl.LoadProgram(program.c_str(), static_cast<int32_t>(program.size())));
        gl.DrawPass(0, 0, 0, 0, 0, 0, nullptr, false);
        std::vector<uint8_t> out(in.size(), 0xEE);
        gl.ReadPixels(c.code, out.data(), w, 0, 0, 0, 0, 0, 0);
        gl.EndRendering();
        // 8-bit, 16-bit and half samples come back bit for bit; float samples within float precision
        // (the 32-bit targets keep them exactly).
        EXPECT_EQ(std::memcmp(in.data(), out.data(), in.size()), 0);
        EXPECT_EQ(gl.NextErrorMessage(), nullptr);
    }
}

TEST(OGLContextPasses, SlotsAreReusedInPlaceAndClampedToTheLimit) {
    Device d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    OGLContext& gl = d.gl;
    std::vector<float> table(4 * 1024 * 3, 0.5f);

    gl.UploadTable(table.data(), 1024, 0, 6);
    int32_t tw = -1, th = -1;
    gl.TextureSize(6, &tw, &th);
    EXPECT_EQ(tw, 1024);
    EXPECT_EQ(th, 1);
    const uint32_t first = gl.Slot(6).texture;
    gl.UploadTable(table.data(), 1024, 0, 6);
    EXPECT_EQ(gl.Slot(6).texture, first) << "same size and format: the texture is reused";
    gl.UploadTable(table.data(), 3072, 0, 6);
    gl.TextureSize(6, &tw, &th);
    EXPECT_EQ(th, 3);
    gl.UploadTexture(1, table.data(), 8, 8, 8, false, 0, 6, kRect);
    EXPECT_EQ(gl.Slot(6).internalFormat, static_cast<uint32_t>(GL_RGBA8)) << "another format replaces it";

    gl.TextureSize(12, &tw, &th);
    EXPECT_EQ(tw, 0);
    EXPECT_EQ(th, 0);
    gl.TextureSize(-1, &tw, &th);
    EXPECT_EQ(tw, 0);

    // Bad units and slots do nothing.
    gl.UploadTexture(11, table.data(), 4, 4, 4, true, gl.TextureUnits(), 7, kRect);
    gl.UploadTexture(11, table.data(), 4, 4, 4, true, 0, 12, kRect);
    EXPECT_EQ(gl.Slot(7).texture, 0u);
    EXPECT_EQ(gl.NextErrorMessage(), nullptr);

    // Data GL refuses: the error code lands in the ring; the slot keeps its record.
    gl.UploadTexture(11, table.data(), 4, 4, 4, true, 0, 7, 0x1234);
    EXPECT_STREQ(gl.NextErrorMessage(), "(glTexImage2D: 1280)");
    gl.UploadTexture(11, table.data(), 4, 4, 4, true, 0, 7, 0x1234);
    EXPECT_STREQ(gl.NextErrorMessage(), "(glTexSubImage2D: 1280)");
}

TEST(OGLContextPasses, TapOffsetsReachTheProgramAsCoordinateSets) {
    Device d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    // Source: red holds x, green holds y.
    FloatBufferRGBA src, out;
    ASSERT_TRUE(src.AllocatePixels(8, 4, false));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) src.Row(y)[x] = {static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f};

    // Set 1's .zw is (x + 2, y - 1): the program reads the texel there.
    const int offsets[16] = {0, 0, 0, 0, 0, 0, 2, -1, 0, 0, 0, 0, 0, 0, 0, 0};
    GpuHarness::PassSetup taps;
    taps.offsets = offsets;
    const std::string program = "!!ARBfp1.0\nTEMP t0;\nMOV t0, fragment.texcoord[1].zwzw;\n"
                                "TEX result.color, t0, texture[0], RECT;\nEND\n";
    ASSERT_TRUE(GpuHarness::RunProgram(d.gl, program, src, out, taps));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(out.Row(y)[x].r, static_cast<float>(std::min(x + 2, 7))) << x << "," << y;
            EXPECT_EQ(out.Row(y)[x].g, static_cast<float>(std::max(y - 1, 0))) << x << "," << y;
        }

    // A y list alone: set 2's .x is y + Y6 (the sets hold x, y, then fourteen y positions).
    float ys[14] = {};
    ys[6] = 2.0f;
    GpuHarness::PassSetup list;
    list.offsetsY = ys;
    const std::string readSet = "!!ARBfp1.0\nMOV result.color, fragment.texcoord[2];\nEND\n";
    ASSERT_TRUE(GpuHarness::RunProgram(d.gl, readSet, src, out, list));
    EXPECT_FLOAT_EQ(out.Row(1)[3].r, 1.5f + 2.0f) << "texel centre y 1.5 plus the offset";

    // Both lists: set k (1..3) is (x + X(2k-1), y + Y(2k-1), x + X(2k), y + Y(2k)).
    float xs[7] = {0, 0, 0, 0, 0, 0.25f, 0}, ys7[7] = {0, 0, 0, 0, 0, -1.0f, 0};
    GpuHarness::PassSetup both;
    both.offsetsX = xs;
    both.offsetsY = ys7;
    const std::string readSet3 = "!!ARBfp1.0\nMOV result.color, fragment.texcoord[3];\nEND\n";
    ASSERT_TRUE(GpuHarness::RunProgram(d.gl, readSet3, src, out, both));
    EXPECT_FLOAT_EQ(out.Row(2)[5].r, 5.5f + 0.25f);
    EXPECT_FLOAT_EQ(out.Row(2)[5].g, 2.5f - 1.0f);
}

TEST(OGLContextPasses, AProgramThatDoesNotLoadIsAFailureWithTheDriversMessage) {
    Device d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    const std::string broken = "!!ARBfp1.0\nTEMP t0;\nMOV t0, t9;\nEND\n";
    EXPECT_FALSE(d.gl.LoadProgram(broken.c_str(), static_cast<int32_t>(broken.size())));
    const char* message = d.gl.NextErrorMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::strncmp(message, "(fragment shader at ", 20), 0) << message;
    EXPECT_NE(std::strchr(message, ':'), nullptr) << message;
    EXPECT_EQ(d.gl.NextErrorMessage(), nullptr);

    const std::string vertex = "!!ARBvp1.0\nMOV result.position, nothing;\nEND\n";
    EXPECT_FALSE(d.gl.LoadProgram(nullptr, 0, vertex.c_str(), static_cast<int32_t>(vertex.size())));
    message = d.gl.NextErrorMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::strncmp(message, "(vertex shader at ", 18), 0) << message;

    FloatBufferRGBA src, out;
    ASSERT_TRUE(src.AllocatePixels(2, 2, false));
    EXPECT_FALSE(GpuHarness::RunProgram(d.gl, broken, src, out));
    const std::string good = "!!ARBfp1.0\nMOV result.color, {0.25, 0.5, 0.75, 1.0};\nEND\n";
    ASSERT_TRUE(GpuHarness::RunProgram(d.gl, good, src, out)) << "the device stays usable";
    EXPECT_FLOAT_EQ(out.Row(1)[1].b, 0.75f);
}

// A program beyond a limit the card reports is refused before the driver sees it: Mesa aborted the
// process compiling one with more literals than its constant store (the highlight filter's square
// of taps). Programs within the limits load as before.
TEST(OGLContextPasses, AProgramBeyondTheCardsLimitsNeverReachesTheDriver) {
    Device d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    const OGLContext::NativeLimits limits = d.gl.ProgramLimits();
    ASSERT_GT(limits.constants, 0);
    ASSERT_GT(limits.alu, 0);
    // n lines, each with a literal of its own, and n texture reads.
    auto program = [](int n, int reads) {
        std::string text = "!!ARBfp1.0\nTEMP t0, t1;\nMOV t0, 0.0;\n";
        for (int i = 0; i < reads; ++i) text += "TEX t1, fragment.texcoord, texture[0], RECT;\n";
        for (int i = 1; i <= n; ++i) text += "ADD t0, t0, { " + std::to_string(i) + ".5, 0, 0, 0 };\n";
        return text + "MOV result.color, t0;\nEND\n";
    };
    struct Case {
        const char* what;
        OGLContext::NativeLimits limits;
        std::string program;
    };
    const Case cases[] = {
        {"constants", limits, program(limits.constants + 1, 0)},
        {"instructions", {8, 0, 0, 0, 0}, program(6, 1)},
        {"ALU instructions", {0, 7, 0, 0, 0}, program(6, 1)},
        {"texture reads", {0, 0, 2, 0, 0}, program(1, 3)},
        {"temporaries", {0, 0, 0, 1, 0}, program(1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.gl.SetProgramLimits(c.limits);
        GpuHarness::ProgramRecorder recorder;
        ASSERT_TRUE(recorder.Recording());
        EXPECT_FALSE(d.gl.LoadProgram(c.program.c_str(), static_cast<int32_t>(c.program.size())));
        EXPECT_TRUE(recorder.programs.empty());
        const char* message = d.gl.NextErrorMessage();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(std::string(message).rfind("(fragment program beyond the card's limits", 0), 0u) << message;
    }
    // Exactly at each limit: loaded.
    d.gl.SetProgramLimits({9, 8, 1, 2, 7});
    const std::string fits = program(6, 1);
    EXPECT_TRUE(d.gl.LoadProgram(fits.c_str(), static_cast<int32_t>(fits.size())));
    d.gl.SetProgramLimits(limits);
    const std::string many = program(limits.constants / 2, 4);
    EXPECT_TRUE(d.gl.LoadProgram(many.c_str(), static_cast<int32_t>(many.size())));
}

// Mesa reads a field 288 bytes into the instruction array of every fragment program that samples,
// past the end of a short program's array: every program reaches the driver with at least twelve
// instructions and draws what it was written to draw; a long program is loaded as written.
TEST(OGLContextPasses, ShortFragmentProgramsReachTheDriverLongEnoughAndDrawTheSame) {
    Device d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    ASSERT_NE(GLEntry().GetProgramivARB, nullptr);
    FloatBufferRGBA src, out;
    ASSERT_TRUE(src.AllocatePixels(3, 2, false));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) src.Row(y)[x] = {0.25f * x, 0.5f * y, 0.125f, 0.75f};

    std::string longProgram = "!!ARBfp1.0\nTEMP t0;\nTEX t0, fragment.texcoord, texture[0], RECT;\n";
    for (int i = 0; i < 11; ++i) longProgram += "MUL t0, t0, 1.0;\n";
    longProgram += "ADD t0, t0, t0;\nMOV result.color, t0;\nEND\n";
    struct Case {
        const char* name;
        std::string program;
        float gain;
        int instructions;  // as the driver counts them, END included; 0: at least the minimum
    };
    const Case cases[] = {
        {"one instruction", "!!ARBfp1.0\nTEX result.color, fragment.texcoord, texture[0], RECT;\nEND\n", 1.0f, 0},
        // Declarations and comments are no instructions; "END" in a comment is not the end.
        {"three instructions among declarations",
         "!!ARBfp1.0\n# doubles the source; END\nOPTION ARB_precision_hint_nicest;\nTEMP t0, t1;\n"
         "ATTRIB tc = fragment.texcoord;\nPARAM two = {2.0, 2.0, 2.0, 2.0};\nOUTPUT colour = result.color;\n"
         "TEX t0, tc, texture[0], RECT;\nMUL t1, t0, two;\nMOV colour, t1;\nEND\n# END\n",
         2.0f, 0},
        {"fourteen instructions", longProgram, 2.0f, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(GpuHarness::RunProgram(d.gl, c.program, src, out));
        GLint instructions = 0;
        GLEntry().GetProgramivARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_INSTRUCTIONS_ARB, &instructions);
        if (c.instructions) EXPECT_EQ(instructions, c.instructions);
        else EXPECT_GE(instructions, 12);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                EXPECT_FLOAT_EQ(out.Row(y)[x].r, c.gain * src.Row(y)[x].r) << x << "," << y;
                EXPECT_FLOAT_EQ(out.Row(y)[x].g, c.gain * src.Row(y)[x].g) << x << "," << y;
                EXPECT_FLOAT_EQ(out.Row(y)[x].a, c.gain * src.Row(y)[x].a) << x << "," << y;
            }
    }
}

TEST(OGLContextPasses, CopiesTakeTheImageLastDrawn) {
    Device d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    OGLContext& gl = d.gl;
    ASSERT_TRUE(gl.CreateRenderTargets(4, 4, false));
    const std::string fill = "!!ARBfp1.0\nMOV result.color, {-1.5, 2.5, 0.25, 0.5};\nEND\n";
    for (bool viaPass : {true, false}) {
        gl.BeginRendering(0, true);
        ASSERT_TRUE(gl.LoadProgram(fill.c_str(), static_cast<int32_t>(fill.size())));
        gl.DrawPass(0, 0, 0, 0, 0, 0, nullptr, false);
        if (viaPass) ASSERT_TRUE(gl.CopyPass(0, 0, 1, 9, kRect));
        else gl.CopyToTexture(0, 0, 0, 0, 1, 9, kRect);
        gl.EndRendering();
        float texel[16][4] = {};
        gl.ReadTexture(11, texel, 4, 9, kRect);
        EXPECT_FLOAT_EQ(texel[15][0], -1.5f) << viaPass;
        EXPECT_FLOAT_EQ(texel[15][1], 2.5f) << viaPass;
        EXPECT_FLOAT_EQ(texel[0][3], 0.5f) << viaPass;
    }
    gl.BeginRendering(0, false);
    EXPECT_FALSE(gl.CopyPass(0, 0, 1, 9, kRect)) << "only in frame-buffer-object mode";
    gl.EndRendering();
}

TEST(OGLContextPasses, TheErrorRingKeepsTheNewestEight) {
    OGLContext gl;  // the ring needs no GL
    EXPECT_EQ(gl.NextErrorMessage(), nullptr);
    gl.PushError("(%s: %d)", "glTexImage2D", 1281);
    gl.PushError("(%s)", "OGLContext::CreateDestPBuffers");
    EXPECT_STREQ(gl.NextErrorMessage(), "(glTexImage2D: 1281)");
    EXPECT_STREQ(gl.NextErrorMessage(), "(OGLContext::CreateDestPBuffers)");
    EXPECT_EQ(gl.NextErrorMessage(), nullptr);

    for (int i = 1; i <= 9; ++i) gl.PushError("(message %d)", i);
    for (int i = 2; i <= 9; ++i) EXPECT_STREQ(gl.NextErrorMessage(), ("(message " + std::to_string(i) + ")").c_str());
    EXPECT_EQ(gl.NextErrorMessage(), nullptr);

    const std::string longText(400, 'x');
    gl.PushError("(%s)", longText.c_str());
    const char* cut = gl.NextErrorMessage();
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::strlen(cut), 255u);
}

TEST(OGLContextPasses, BadSizesAreRefusedBeforeAnyAllocation) {
    Device d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    OGLContext& gl = d.gl;
    const int limit = gl.MaxRectangleSize();
    const float pixel[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    struct Case {
        int w, h;
    };
    // Zero, negative, above the limit, and sizes whose byte count overflows 32 bits.
    for (const Case c : {Case{0, 10}, Case{10, -3}, Case{limit + 1, 10}, Case{10, limit + 1}, Case{INT32_MAX, INT32_MAX},
                         Case{65536, 65536}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        gl.CreateGreyTexture(c.w, c.h, 0, 4, kRect);
        EXPECT_EQ(gl.Slot(4).texture, 0u);
        const char* message = gl.NextErrorMessage();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(std::strncmp(message, "(OGLContext::CreateGreyTexture: bad size ", 41), 0) << message;
    }
    gl.UploadTexture(11, pixel, 0, 1, 1, true, 0, 4, kRect);
    gl.UploadTexture(11, pixel, 1, 1, -1, true, 0, 4, kRect);
    gl.UploadTable(pixel, 0, 0, 4);
    int refused = 0;
    while (gl.NextErrorMessage()) ++refused;
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(gl.Slot(4).texture, 0u);

    // The device stays usable.
    gl.CreateGreyTexture(3, 2, 0, 4, kRect);
    int32_t w = 0, h = 0;
    gl.TextureSize(4, &w, &h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    FloatBufferRGBA src, out;
    ASSERT_TRUE(src.AllocatePixels(2, 2, false));
    src.Row(0)[0] = {1.0f, 2.0f, 3.0f, 4.0f};
    const std::string copy = "!!ARBfp1.0\nTEX result.color, fragment.texcoord, texture[0], RECT;\nEND\n";
    ASSERT_TRUE(GpuHarness::RunProgram(gl, copy, src, out));
    EXPECT_EQ(out.Row(0)[0].b, 3.0f);
}

namespace {

// Counts the programs handed to the driver's compiler while it lives.
class CompileCounter {
public:
    CompileCounter() {
        GLEntryPoints& entry = const_cast<GLEntryPoints&>(GLEntry());
        original_ = entry.ProgramStringARB;
        active_ = this;
        entry.ProgramStringARB = &Counted;
    }
    ~CompileCounter() {
        const_cast<GLEntryPoints&>(GLEntry()).ProgramStringARB = original_;
        active_ = nullptr;
    }
    CompileCounter(const CompileCounter&) = delete;
    CompileCounter& operator=(const CompileCounter&) = delete;
    int compiles = 0;

private:
    static void GLAPIENTRY Counted(GLenum target, GLenum format, GLsizei length, const void* text) {
        ++active_->compiles;
        active_->original_(target, format, length, text);
    }
    PFNGLPROGRAMSTRINGARBPROC original_ = nullptr;
    static inline CompileCounter* active_ = nullptr;
};

std::string FillProgram(int i) {
    return "!!ARBfp1.0\nMOV result.color, {" + std::to_string(i) + ".0, 0.5, 0.25, 1.0};\nEND\n";
}

}  // namespace

// A program loaded again draws as it did without being compiled again; only the most recently used
// programs stay compiled, and one that has gone is compiled again when it comes back.
TEST(OGLContextPasses, ProgramsAreCompiledOnceWhileTheyStayInUse) {
    Device d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    d.gl.ReleaseResources();
    FloatBufferRGBA src, out;
    ASSERT_TRUE(src.AllocatePixels(2, 2, false));
    CompileCounter counter;
    for (int frame = 0; frame < 3; ++frame) {
        for (int i : {1, 2}) {
            ASSERT_TRUE(GpuHarness::RunProgram(d.gl, FillProgram(i), src, out));
            EXPECT_FLOAT_EQ(out.Row(1)[1].r, static_cast<float>(i)) << "frame " << frame;
        }
    }
    // The harness's own pass-through program is compiled once too.
    const int firstFrame = counter.compiles;
    EXPECT_LE(firstFrame, 3);
    EXPECT_GE(firstFrame, 2);

    const int many = static_cast<int>(OGLContext::kMaxCachedPrograms) + 4;
    for (int i = 3; i < 3 + many; ++i) ASSERT_TRUE(d.gl.LoadProgram(FillProgram(i).c_str(), static_cast<int32_t>(FillProgram(i).size())));
    EXPECT_EQ(d.gl.CompiledProgramCount(), OGLContext::kMaxCachedPrograms);
    const int afterMany = counter.compiles;
    EXPECT_EQ(afterMany, firstFrame + many);
    // The newest is still compiled; the first two have made room and come back compiled again.
    const std::string newest = FillProgram(2 + many);
    ASSERT_TRUE(d.gl.LoadProgram(newest.c_str(), static_cast<int32_t>(newest.size())));
    EXPECT_EQ(counter.compiles, afterMany);
    ASSERT_TRUE(GpuHarness::RunProgram(d.gl, FillProgram(1), src, out));
    EXPECT_FLOAT_EQ(out.Row(0)[0].r, 1.0f);
    EXPECT_GT(counter.compiles, afterMany);
    EXPECT_LE(d.gl.CompiledProgramCount(), OGLContext::kMaxCachedPrograms);
    d.gl.ReleaseResources();
    EXPECT_EQ(d.gl.CompiledProgramCount(), 0u);
}
