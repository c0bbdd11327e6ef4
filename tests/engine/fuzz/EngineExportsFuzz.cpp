// Drives the engine's exports as a host would, with one fuzzed input: two frame descriptors (each
// describing memory of exactly the size it claims), the frame flags and number, a few chain calls,
// and look bytes. The engine must refuse or render, never read or write outside what it was given.
//
// Input: a 40-byte header (missing bytes read as 0), then the look bytes.
//   0-3  source format, width, height, stride slack   4-7   the same for the destination
//   8-11 frame flags (little-endian)                  12-15 frame number
//   16-19, 20-23 source and destination gain (raw float bits)
//   24, 25 source and destination channel order        26-29 source pixel aspect (raw float)
//   30-33, 34-37 destination range (raw floats)        38 extra calls (bits)   39 tool pick
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/imaging/BufferDesc.h"
#include "engine/exports/RadivaroRenderer.h"

namespace {

constexpr size_t kHeader = 40;
constexpr int kMaxSide = 48;

uint32_t Word(const uint8_t* h, size_t at) {
    return uint32_t{h[at]} | uint32_t{h[at + 1]} << 8 | uint32_t{h[at + 2]} << 16 | uint32_t{h[at + 3]} << 24;
}

float Float(const uint8_t* h, size_t at) {
    const uint32_t bits = Word(h, at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// A descriptor and the memory it describes: rows of stride pixels, the last one only width long.
struct Frame {
    BufferDesc desc;
    std::vector<uint8_t> memory;

    Frame(const uint8_t* h, size_t at, const uint8_t* fill, size_t fillSize) {
        desc.format = static_cast<int32_t>(h[at] % 21) - 1;  // -1 and codes past the last are nonsense too
        desc.width = h[at + 1] % (kMaxSide + 1);
        desc.height = h[at + 2] % (kMaxSide + 1);
        const uint8_t slack = h[at + 3];
        desc.stride = slack == 255 ? 0 : desc.width + slack % 5;
        const int bpp = desc.format >= 0 && desc.format < kBufferFormatCount ? BytesPerPixel(desc.format) : 16;
        const size_t pixels = desc.height == 0 ? 0 : size_t(desc.stride) * (desc.height - 1) + desc.width;
        memory.resize(pixels * static_cast<size_t>(bpp));
        for (size_t i = 0; i < memory.size(); ++i) memory[i] = fillSize ? fill[i % fillSize] : uint8_t(i * 37);
        desc.pixels = memory.empty() ? nullptr : memory.data();
    }
};

// The engine keeps its settings, temporary files and link names in places of this run's own.
void OwnPlaces() {
    static bool done = false;
    if (done) return;
    done = true;
    char dir[] = "/tmp/rz_engine_fuzz_XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(name, dir, 1);
    setenv("RADIVARO_IPC_NAMESPACE", ("rz_fuzz_" + std::to_string(getpid())).c_str(), 1);
    if (InitRenderer(0) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OwnPlaces();
    if (size > (1u << 20)) return 0;
    uint8_t h[kHeader] = {};
    std::memcpy(h, data, size < kHeader ? size : kHeader);
    const uint8_t* look = size > kHeader ? data + kHeader : nullptr;
    const int lookSize = size > kHeader ? static_cast<int>(size - kHeader) : 0;

    Frame source(h, 0, look, static_cast<size_t>(lookSize)), destination(h, 4, nullptr, 0);
    source.desc.gain = Float(h, 16);
    destination.desc.gain = Float(h, 20);
    source.desc.channelOrder = static_cast<int32_t>(h[24] % 8) - 1;
    destination.desc.channelOrder = static_cast<int32_t>(h[25] % 8) - 1;
    source.desc.pixelAspect = Float(h, 26);
    destination.desc.rangeMin = Float(h, 30);
    destination.desc.rangeMax = Float(h, 34);
    const int flags = static_cast<int>(Word(h, 8));
    const int frameNumber = static_cast<int>(Word(h, 12));
    const uint8_t calls = h[38];

    if (calls & 1) {
        static const int kTools[] = {'expo', 'cont', 'dens', 'gain', 'sat ', 'mask', 0, -1};
        BeginToolChain();
        AddToolToChain(kTools[h[39] % 8]);
        SetToolParameterValue(h[39] % 3, h[39] >> 4, source.desc.gain);
        SetToolParameterValue(10000, 0, destination.desc.gain);
    }
    if (calls & 2) SetTopLevelMaskParameterValue(h[39] % 12, destination.desc.rangeMax);
    if (calls & 4) EnableFeature(h[39] % 4, h[39] >> 6);

    const BufferDesc before = source.desc;
    RenderFrame(&source.desc, &destination.desc, look, lookSize, flags, frameNumber);
    // The engine works on copies: the caller's descriptors stay as they were.
    if (std::memcmp(&before, &source.desc, sizeof before) != 0) std::abort();

    QueryRenderFrame(source.desc.width, source.desc.height, look, lookSize);
    if (calls & 8) {
        BufferDesc icon;
        GetSessionIcon(look, lookSize, &icon);
    }
    if ((calls & 16) && lookSize > 0) {
        std::vector<uint8_t> out(static_cast<size_t>(lookSize));
        InterpolateSessionData(look, lookSize, look, lookSize, 0.5, out.data());
    }
    return 0;
}
