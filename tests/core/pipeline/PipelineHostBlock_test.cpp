// A host that stops waiting for a processor render gets its frames back: once BlockHostWrites(true)
// has returned, the render reads nothing of the host's source and writes nothing of its destination.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "core/imaging/BufferDesc.h"
#include "platform/ExceptionInfo.h"
#include "platform/imaging/CpuFeatures.h"
#include "platform/imaging/ParallelRows.h"
#include "render/cpu/CpuContext.h"

namespace {

// A point step that holds the render in its first band until the test lets it go; it leaves the
// band as it found it. As a whole-image step (a diffusion's id), it doubles the picture once let go.
struct Parking {
    std::latch parked{1}, released{1};
    std::atomic<bool> first{true};
};

class ParkingTool : public PipelineScope::ToolBase {
public:
    explicit ParkingTool(std::shared_ptr<Parking> parking, ToolId id = 'expo')
        : ToolBase(id, 0, 0), parking_(std::move(parking)) {}
    ToolBase* Clone() const override { return new ParkingTool(parking_, toolId); }
    void BuildGpuProgram(Pipeline&) override {}
    void RenderCpu(Pipeline&, CpuContext& context) override {
        if (!parking_->first.exchange(false)) return;
        parking_->parked.count_down();
        parking_->released.wait();
        if (toolId != 'expo') context.MulScalar(2.0);
    }

private:
    std::shared_ptr<Parking> parking_;
};

// A float RGBA host frame in pages of its own, so that the test can take all access away.
class HostFrame {
public:
    HostFrame(int width, int height, float value) {
        bytes_ = static_cast<size_t>(width) * height * 4 * sizeof(float);
        const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        bytes_ = (bytes_ + page - 1) / page * page;
        memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(memory_, MAP_FAILED);
        auto* samples = static_cast<float*>(memory_);
        for (size_t i = 0; i < static_cast<size_t>(width) * height * 4; ++i) samples[i] = value;
        desc.format = kFormatRGBAFloat;
        desc.pixels = memory_;
        desc.width = width;
        desc.height = height;
        desc.stride = width;
    }
    ~HostFrame() { munmap(memory_, bytes_); }
    HostFrame(const HostFrame&) = delete;
    HostFrame& operator=(const HostFrame&) = delete;

    // Any read or write of the frame faults from here on, as a freed frame's might.
    void Revoke() { ASSERT_EQ(mprotect(memory_, bytes_, PROT_NONE), 0); }
    void Restore() { ASSERT_EQ(mprotect(memory_, bytes_, PROT_READ | PROT_WRITE), 0); }
    std::vector<float> Samples() const {
        const auto* samples = static_cast<const float*>(memory_);
        return {samples, samples + static_cast<size_t>(desc.width) * desc.height * 4};
    }
    // Samples from row firstRow on that are not value.
    size_t CountOther(float value, int firstRow = 0) const {
        const auto* samples = static_cast<const float*>(memory_);
        size_t other = 0;
        for (size_t i = static_cast<size_t>(firstRow) * desc.width * 4; i < static_cast<size_t>(desc.width) * desc.height * 4; ++i)
            other += samples[i] != value;
        return other;
    }

    BufferDesc desc;

private:
    void* memory_ = nullptr;
    size_t bytes_ = 0;
};

constexpr float kSource = 0.5f, kSentinel = 7.25f;

int BandRows(int width) {
    return static_cast<int>(std::clamp<long>(Imaging::SecondLevelCacheBytes() / (32L * width), 8, 1024));
}

struct BlockCase {
    const char* name;
    bool keepSource;      // the loaded frame is held whole after the render
    int bands;            // frame height in bands
    bool wholeAfter;      // a whole-image tool after the parked run: that run only loads the frame
    bool outputBypassed;  // with wholeAfter, the result goes to the host whole after the last step
    bool blockFirst;      // blocked before the render, which starts with a whole-image tool: nothing parks
    float gain;           // the source's: other than 1, its rows are copied into the bands
    bool readsInPlace;    // the parked step touches host memory: the block waits for it
    bool parksWhole;      // the parked step is a whole-image one after the first run
};

}  // namespace

TEST(PipelineHostBlock, NoHostMemoryIsTouchedOnceTheBlockHasReturned) {
    static constexpr BlockCase kCases[] = {
        {"frame for this render only, read in place by the bands", false, 3, false, false, false, 1.0f, true, false},
        {"frame for this render only, copied into the bands", false, 3, false, false, false, 0.5f, false, false},
        {"kept frame, banded to the host", true, 3, false, false, false, 1.0f, false, false},
        {"first run loading the frame band by band", false, 3, true, false, false, 1.0f, false, false},
        {"kept frame, whole-frame write to the host", true, 1, true, true, false, 1.0f, false, false},
        {"blocked before a whole-image first step loads the frame", true, 2, false, false, true, 1.0f, false, false},
        // Its work images lie in the destination: the block waits for the whole-image step writing it.
        {"frame read in place, a whole-image step in the destination", false, 2, false, false, false, 1.0f, true, true},
    };
    constexpr int kWidth = 64;
    // One worker: the parked band is the render's only one in flight.
    Imaging::SetThreadCount(1);
    for (const BlockCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const int height = c.bands * BandRows(kWidth);
        HostFrame source(kWidth, height, kSource), destination(kWidth, height, kSentinel);
        source.desc.gain = c.gain;
        auto parking = std::make_shared<Parking>();
        parking->first = !c.blockFirst;
        Pipeline p;
        p.SetRenderMethod(1, false);
        {
            CriticalSectionLock hold(p.renderLock);
            if (c.blockFirst) p.AppendTool(CreateTool('flip'));
            if (c.parksWhole) p.AppendTool(CreateTool('expo'));
            p.AppendTool(new ParkingTool(parking, c.parksWhole ? 'diff' : 'expo'));
            if (c.wholeAfter) p.AppendTool(CreateTool('flip'));
            p.OutputTool()->bypassed = c.outputBypassed;
        }
        ASSERT_TRUE(p.SetSourceImageCPU(&source.desc, true, false, false, false, true, c.keepSource));

        bool threw = false;
        std::vector<float> writtenBeforeBlock;
        if (c.blockFirst) {
            p.BlockHostWrites(true);
            source.Revoke();
            destination.Revoke();
            try {
                p.Render(false, true, &destination.desc);
            } catch (const App::ExceptionInfo&) {
                threw = true;
            }
        } else {
            std::thread render([&] {
                try {
                    p.Render(false, true, &destination.desc);
                } catch (const App::ExceptionInfo&) {
                    threw = true;
                }
            });
            parking->parked.wait();
            if (c.readsInPlace) {
                // The block returns once the parked band has written its rows; the next band finds it.
                std::atomic<bool> blockReturned{false};
                std::thread blocker([&] {
                    p.BlockHostWrites(true);
                    blockReturned = true;
                });
                while (!p.HostFrames().Blocked()) std::this_thread::yield();
                // A block that did not wait would have returned by now.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                EXPECT_FALSE(blockReturned) << "the block waits for the step touching host memory";
                parking->released.count_down();
                blocker.join();
                if (c.parksWhole) writtenBeforeBlock = destination.Samples();
            } else {
                // The parked band has read its rows and is between host accesses: the block returns now.
                p.BlockHostWrites(true);
            }
            source.Revoke();
            destination.Revoke();
            if (!c.readsInPlace) parking->released.count_down();
            render.join();
        }
        // Still blocked and with the host's frames out of reach: the abandoned frame is gone from the
        // renderer, not left to be read by the next render.
        EXPECT_NO_THROW(p.Render(false, true, nullptr));
        source.Restore();
        destination.Restore();
        EXPECT_TRUE(threw) << "an abandoned render reports failure";
        if (c.parksWhole)
            EXPECT_EQ(destination.Samples(), writtenBeforeBlock);
        else
            EXPECT_EQ(destination.CountOther(kSentinel, c.readsInPlace ? BandRows(kWidth) : 0), 0u);

        // The next frame renders as ever once the host lifts the block.
        p.BlockHostWrites(false);
        ASSERT_TRUE(p.SetSourceImageCPU(&source.desc, true, false, false, false, true, c.keepSource));
        EXPECT_NO_THROW(p.Render(false, true, &destination.desc));
        EXPECT_GT(destination.CountOther(kSentinel), 0u) << "the next render writes the destination";
    }
    Imaging::SetThreadCount(0);
}
