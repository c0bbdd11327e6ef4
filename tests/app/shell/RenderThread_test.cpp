/*
 * Tests the render thread that serves a Pipeline: the event and interactive flag each request kind
 * sets, a quit served before a pending render, a handed-over picture becoming the display image,
 * chain rebuilds and handovers done on the thread, its graphics context living on it, and failures
 * said as catalogue messages. Each test builds a fresh ThreadFixture, whose RenderThread reads the
 * fixture's buttonDown through a lambda. It starts the thread, waits by polling the pipeline's
 * state under the pipeline's locks, and stops it. Checks that read what the thread wrote come
 * after Stop or under a lock.
 */
#include "app/shell/RenderThread.h"

#include "app/shell/RendererChoice.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "platform/ExceptionInfo.h"
#include "render/gpu/OGLContext.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include <thread>

namespace {

// Members are built in declaration order, so the thread gets a built pipeline; they are destroyed
// in reverse, so the thread goes before the pipeline it uses.
struct ThreadFixture {
    Pipeline pipeline;
    bool buttonDown = false;
    // The lambda reads buttonDown at each call, so a test sets the flag just before the request it
    // affects.
    RenderThread thread{pipeline, [this] { return buttonDown; }};
    // Method 1 is the processor, as the test without a context of its own bears out, so a test
    // needs no graphics card unless it asks for one.
    ThreadFixture() { pipeline.SetRenderMethod(1, false); }

    bool WaitFor(const std::function<bool()>& done) {
        // At most 3000 waits of 10 ms, about 30 s in all.
        for (int i = 0; i < 3000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // done() asked once more, so a condition met during the last sleep still counts.
        return done();
    }
};

ImageBuffer Picture(int w, int h, uint32_t colour) {
    ImageBuffer image;
    image.Allocate(w, h, false);
    image.FillRect(0, 0, w, h, colour, 256, nullptr);
    return image;
}

}  // namespace

TEST(RenderThread, EachKindSetsItsEventAndEveryKindSetsTheInteractiveFlag) {
    struct Case {
        int kind, flags;
        bool button;
        int event;  // -1: none
        bool interactive;
    };
    // Interactive comes out true only where flags is 1 and the button is down, as in {0, 1, true}
    // and {3, 1, true}; {0, 1, false} and {4, 0, true} leave it false. Kinds 2, 5, 7 and -1 set no
    // event.
    const Case cases[] = {
        {0, 0, false, RenderThread::RenderEvent, false},      {0, 1, true, RenderThread::RenderEvent, true},
        {0, 1, false, RenderThread::RenderEvent, false},     {1, 0, false, RenderThread::ChainEvent, false},
        {3, 1, true, RenderThread::InputViewEvent, true},     {4, 0, true, RenderThread::OutputViewEvent, false},
        {6, 0, false, RenderThread::ThumbnailEvent, false}, {2, 1, true, -1, true},
        {5, 1, true, -1, true},                               {7, 1, true, -1, true},
        {-1, 0, true, -1, false},
    };
    for (const Case& c : cases) {
        ThreadFixture f;
        // Set to the opposite first, so a request that left the flag alone fails the check.
        f.thread.SetInteractive(!c.interactive);
        f.buttonDown = c.button;
        f.thread.RequestRender(c.kind, c.flags);
        EXPECT_EQ(f.thread.Interactive(), c.interactive) << "kind " << c.kind;
        // Wait(0) looks without blocking: only the expected event may be set, or none where it is
        // -1.
        for (int i = 0; i < RenderThread::kEventCount; ++i)
            EXPECT_EQ(f.thread.Event(i).Wait(0), i == c.event) << "kind " << c.kind << ", event " << i;
    }
}

TEST(RenderThread, QuitBeatsAPendingRender) {
    ThreadFixture f;
    // Both events are set before the thread runs, so its first look sees them together.
    f.thread.Event(RenderThread::RenderEvent).Set();
    f.thread.Event(RenderThread::QuitEvent).Set();
    ASSERT_TRUE(f.thread.Start(100000));
    EXPECT_TRUE(f.thread.Stop(4000));
    // The render event is still set after the stop, so the thread quit without serving it.
    EXPECT_TRUE(f.thread.Event(RenderThread::RenderEvent).Wait(0)) << "the render was never served";
}

TEST(RenderThread, APendingPictureBecomesTheSourceAndIsRendered) {
    ThreadFixture f;
    ASSERT_TRUE(f.thread.SetPendingImage(Picture(64, 48, 0xFF4080C0)));
    ImageBuffer second = Picture(8, 8, 0xFFFFFFFF);
    // The first picture is not yet taken because the thread has not started.
    EXPECT_FALSE(f.thread.SetPendingImage(std::move(second))) << "a picture not yet taken is not replaced";
    // The refused buffer is not consumed: std::move alone moves nothing.
    EXPECT_EQ(second.Width(), 8) << "the refused picture stays with the caller";

    ASSERT_TRUE(f.thread.Start(100000));
    ASSERT_TRUE(f.WaitFor([&] {
        CriticalSectionLock hold(f.pipeline.displayLock);
        // Blue above 0.5 tells the filled picture from an empty image: 0xC0 / 255 is about 0.75.
        return f.pipeline.displayImage.width == 64 && f.pipeline.displayImage.height == 48 &&
               f.pipeline.displayImage.Row(20)[30].b > 0.5f;
    })) << "the picture was not rendered into the display image";
    {
        CriticalSectionLock hold(f.pipeline.displayLock);
        const FloatPixelRGBA p = f.pipeline.displayImage.Row(20)[30];
        // Each byte of the colour divided by 255: 0x40 gives 0.251, 0x80 gives 0.502, 0xC0 gives
        // 0.753.
        EXPECT_NEAR(p.r, 0x40 / 255.0, 0.01);
        EXPECT_NEAR(p.g, 0x80 / 255.0, 0.01);
        EXPECT_NEAR(p.b, 0xC0 / 255.0, 0.01);
    }
    // The intake is over once the picture shows.
    EXPECT_FALSE(f.thread.FrameIntake());
    // Taken: the next one is accepted.
    EXPECT_TRUE(f.thread.SetPendingImage(std::move(second)));
    EXPECT_TRUE(f.thread.Stop(4000));
    // Empty: no step failed.
    EXPECT_TRUE(f.thread.TakePendingMessage().empty());
}

// A picture handed over while the one before it is being taken in is taken next: the frame event is
// reset before the intake, not after it, so the second hand-over's event survives. Later hand-overs
// are accepted too.
TEST(RenderThread, APictureHandedOverDuringAnIntakeIsTakenNext) {
    ThreadFixture f;
    ASSERT_TRUE(f.thread.Start(100000));
    // A large picture, so the intake lasts long enough for a second hand-over to fall inside it.
    ASSERT_TRUE(f.thread.SetPendingImage(Picture(2048, 2048, 0xFF202020)));
    ASSERT_TRUE(f.WaitFor([&] { return f.thread.FrameIntake(); })) << "the intake never began";
    ImageBuffer second = Picture(40, 30, 0xFFC08040);
    bool accepted = false;
    // The intake takes the first picture at its start; the second goes in as soon as that is done.
    while (f.thread.FrameIntake() && !accepted) accepted = f.thread.SetPendingImage(std::move(second));
    // Fails rather than passes when the intake ended before the loop could hand over.
    ASSERT_TRUE(accepted) << "the intake ended before the second picture could be handed over";
    auto shows = [&](int w, int h) {
        return f.WaitFor([&] {
            CriticalSectionLock hold(f.pipeline.displayLock);
            return f.pipeline.displayImage.width == w && f.pipeline.displayImage.height == h;
        });
    };
    EXPECT_TRUE(shows(40, 30)) << "the picture handed over during the intake was never taken";
    // A third hand-over after the intake is accepted and shown as well.
    EXPECT_TRUE(f.thread.SetPendingImage(Picture(24, 16, 0xFF00FF00)));
    EXPECT_TRUE(shows(24, 16));
    EXPECT_TRUE(f.thread.Stop(4000));
}

TEST(RenderThread, ChainRebuildsRunOnTheRenderThread) {
    ThreadFixture f;
    std::atomic<int> rebuilds{0};
    std::thread::id ranOn;
    f.thread.SetChainRebuild([&] {
        ranOn = std::this_thread::get_id();
        ++rebuilds;
    });
    ASSERT_TRUE(f.thread.Start(100000));
    // Kind 1 sets the chain event, per the table above, which runs the rebuild.
    f.thread.RequestRender(1, 0);
    ASSERT_TRUE(f.WaitFor([&] { return rebuilds.load() == 1; }));
    EXPECT_TRUE(f.thread.Stop(4000));
    // Read after Stop, so the thread's write to ranOn is done.
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

// A record queued for the old chain must not land on whatever tool holds its position in the new one;
// a record queued after the handover is for the new chain.
TEST(RenderThread, AChainHandedOverDropsTheRecordsQueuedBeforeIt) {
    ThreadFixture f;
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        // Three tools of one kind, all values at 0, under the render lock the thread also takes.
        for (int i = 0; i < 3; ++i) f.pipeline.AppendTool(CreateTool('expo'));
    }
    ASSERT_TRUE(f.thread.Start(100000));
    // The third tool edited, then the first deleted: the new chain holds the edit in its second tool.
    f.pipeline.ChangeQueue().Push({2, 0, 3.0});
    Pipeline::Handover handover;
    handover.hasChain = true;
    for (int i = 0; i < 3; ++i) handover.tools.emplace_back(CreateTool('expo'));
    // The new chain carries that edit already, in its second tool.
    handover.tools[1]->values[0] = 3.0;
    f.thread.HandOver(std::move(handover));
    // Tool 1, value 0, set to 1.5: the new chain's numbering.
    f.pipeline.ChangeQueue().Push({1, 0, 1.5});
    ASSERT_TRUE(f.WaitFor([&] {
        CriticalSectionLock hold(f.pipeline.renderLock);
        // The old chain has only zeros, so a non-zero value in tool 1 shows the new chain is in.
        return f.pipeline.ToolCount() == 3 && f.pipeline.ToolAt(1)->values[0] != 0.0;
    })) << "the chain was not installed";
    EXPECT_TRUE(f.thread.Stop(4000));
    // What the next render applies.
    CriticalSectionLock hold(f.pipeline.renderLock);
    // Applied by hand: the old record would set tool 2 to 3.0, the new one sets tool 1 to 1.5 over
    // the handed-over 3.0.
    f.pipeline.ApplyParamChanges();
    EXPECT_EQ(f.pipeline.ToolAt(1)->values[0], 1.5) << "the record after the handover is for the new chain";
    EXPECT_EQ(f.pipeline.ToolAt(2)->values[0], 0.0) << "the old chain's record reached the new chain";
    EXPECT_EQ(f.pipeline.ToolAt(0)->values[0], 0.0);
}

namespace {

// Where the thread's context was made, seen and deleted, and what was current then.
struct ContextTrace {
    std::thread::id madeOn, usedOn, deletedOn;
    void* made = nullptr;
    void* currentInUse = nullptr;
    void* deviceInUse = nullptr;
    // Starts non-null, so a deletion that never ran cannot pass the null check.
    void* currentAtDelete = reinterpret_cast<void*>(1);
    int deletions = 0;
};

// Installs tracing make and delete callbacks and startup work; with make false the make callback
// returns an empty handle, so the thread gets no context of its own.
void TraceContexts(ThreadFixture& f, ContextTrace& t, bool make) {
    f.thread.SetGraphicsContext(
        [&t, make] {
            t.madeOn = std::this_thread::get_id();
            Platform::GlContextHandle h = make ? Platform::CreateGlContext() : Platform::GlContextHandle{};
            t.made = h.context;
            return h;
        },
        [&t](Platform::GlContextHandle& h) {
            t.deletedOn = std::this_thread::get_id();
            t.currentAtDelete = Platform::CurrentGlContext().context;
            ++t.deletions;
            Platform::DestroyGlContext(h);
        });
    f.thread.SetStartupWork([&t, &f] {
        t.usedOn = std::this_thread::get_id();
        t.currentInUse = Platform::CurrentGlContext().context;
        // The device's window context, read on the thread, to check the device renders in the made
        // one.
        t.deviceInUse = f.pipeline.GraphicsContext()->WindowContext().context;
    });
}

}  // namespace

TEST(RenderThread, ItsGraphicsContextIsMadeUsedAndDeletedOnTheThreadItself) {
    // Without an EGL display no context can be made.
    if (!Platform::OpenGlDisplay()) GTEST_SKIP() << "no EGL display on this machine";
    ThreadFixture f;
    ContextTrace t;
    TraceContexts(f, t, true);
    ASSERT_TRUE(f.thread.Start(100000));
    EXPECT_TRUE(f.thread.HasGraphicsContext());
    ASSERT_TRUE(f.thread.Stop(4000));

    ASSERT_NE(t.made, nullptr);
    // Made on another thread than the test's.
    EXPECT_NE(t.madeOn, std::this_thread::get_id());
    EXPECT_EQ(t.usedOn, t.madeOn);
    EXPECT_EQ(t.deletedOn, t.madeOn);
    EXPECT_EQ(t.currentInUse, t.made) << "current on the thread while it renders";
    EXPECT_EQ(t.deviceInUse, t.made) << "the device renders in it";
    EXPECT_EQ(t.currentAtDelete, nullptr) << "no context current when it is deleted";
    EXPECT_EQ(t.deletions, 1);
    EXPECT_FALSE(f.thread.HasGraphicsContext());
    EXPECT_EQ(f.pipeline.GraphicsContext()->WindowContext().context, nullptr) << "the device forgets it";
    EXPECT_EQ(Platform::CurrentGlContext().context, nullptr) << "nothing was made current on the caller's thread";
}

TEST(RenderThread, WithoutAContextOfItsOwnTheCardGivesWayToTheProcessor) {
    ThreadFixture f;
    // Method 0 asked for; the thread cannot keep it without a context and falls back to 1.
    f.pipeline.SetRenderMethod(0, false);
    ContextTrace t;
    TraceContexts(f, t, false);
    ASSERT_TRUE(f.thread.SetPendingImage(Picture(32, 16, 0xFF4080C0)));
    ASSERT_TRUE(f.thread.Start(100000));
    EXPECT_FALSE(f.thread.HasGraphicsContext());
    EXPECT_EQ(f.pipeline.RenderMethod(), 1);
    EXPECT_TRUE(f.WaitFor([&] {
        CriticalSectionLock hold(f.pipeline.displayLock);
        return f.pipeline.displayImage.width == 32 && f.pipeline.displayImage.Row(8)[8].b > 0.5f;
    })) << "the picture was not rendered on the processor";
    EXPECT_TRUE(f.thread.Stop(4000));
    EXPECT_EQ(t.deletions, 0) << "nothing made, nothing deleted";
    EXPECT_TRUE(f.thread.TakePendingMessage().empty());
}

// The editor's order: the card probed on a context of the user-interface thread, then rendered on
// the thread's own. A picture comes out as the processor renders it, in the same channel order.
TEST(RenderThread, APendingPictureRendersOnTheCardAsOnTheProcessor) {
    TestSupport::ScopedEnv vendor("RADIVARO_GL_VENDOR", "ati");
    if (!Platform::OpenGlDisplay()) GTEST_SKIP() << "no EGL display on this machine";
    // Indexed by method: shown[0] from the card, shown[1] from the processor.
    FloatBufferRGBA shown[2];
    for (int method : {1, 0}) {
        ThreadFixture f;
        Platform::GlContextHandle ui = Platform::CreateGlContext();
        // The probe runs on a context of the test's thread, as the editor's user-interface thread
        // does, and is destroyed before the render thread makes its own.
        ASSERT_TRUE(ProbeCardOnContext(ui, *f.pipeline.GraphicsContext()));
        EXPECT_EQ(Platform::CurrentGlContext().context, nullptr) << "the probe leaves no context current";
        Platform::DestroyGlContext(ui);
        f.pipeline.SetRenderMethod(method, false);
        f.pipeline.ioToolsHidden = true;
        ContextTrace t;
        TraceContexts(f, t, true);
        ImageBuffer picture = Picture(96, 64, 0xFF4080C0);
        // Distinct top rows, so a picture turned upside down fails the check of row 2.
        picture.FillRect(0, 0, 96, 8, 0xFFFF2010, 256, nullptr);  // the top rows differ
        ASSERT_TRUE(f.thread.SetPendingImage(std::move(picture)));
        ASSERT_TRUE(f.thread.Start(100000));
        ASSERT_TRUE(f.WaitFor([&] {
            CriticalSectionLock hold(f.pipeline.displayLock);
            return f.pipeline.displayImage.width == 96 && f.pipeline.displayImage.Row(40)[40].b > 0.5f;
        })) << "method " << method << ": the picture was not rendered";
        EXPECT_TRUE(f.thread.Stop(4000));
        EXPECT_EQ(f.pipeline.RenderMethod(), method);
        EXPECT_TRUE(f.thread.TakePendingMessage().empty());
        CriticalSectionLock hold(f.pipeline.displayLock);
        ASSERT_TRUE(shown[method].AllocatePixels(96, 64, false));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) shown[method].Row(y)[x] = f.pipeline.displayImage.Row(y)[x];
    }
    // Row 2 is in the red band, row 40 in the filled colour.
    const FloatPixelRGBA top = shown[0].Row(2)[50], middle = shown[0].Row(40)[50];
    EXPECT_NEAR(top.r, 1.0, 0.01);
    // 0x10 / 255 is about 0.063.
    EXPECT_NEAR(top.b, 0x10 / 255.0, 0.01);
    EXPECT_NEAR(middle.r, 0x40 / 255.0, 0.01);
    EXPECT_NEAR(middle.g, 0x80 / 255.0, 0.01);
    EXPECT_NEAR(middle.b, 0xC0 / 255.0, 0.01);
    float largest = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs((&shown[0].Row(y)[x].r)[c] - (&shown[1].Row(y)[x].r)[c]));
    // The card and the processor agree within 1e-3 on every channel of every pixel.
    EXPECT_LE(largest, 1e-3);
}

// A failed render step is said in the catalogue's words, with a reason the user can act on when
// memory ran out; the exception's own text is never the message.
TEST(RenderThread, AFailedStepIsSaidInTheCataloguesWords) {
    struct Case {
        // Thrown from the chain rebuild, on the render thread.
        std::function<void()> fail;
        bool memoryReason;
    } cases[] = {
        {[] { throw std::bad_alloc(); }, true},
        {[] { throw std::invalid_argument("program line without enough arguments"); }, false},
        {[] { throw App::ExceptionInfo(App::ExceptionInfo::kResource, "image position out of range"); }, false},
    };
    for (const Case& c : cases) {
        ThreadFixture f;
        std::atomic<bool> failed{false};
        f.thread.SetChainRebuild([&] {
            failed = true;
            c.fail();
        });
        ASSERT_TRUE(f.thread.Start(100000));
        f.thread.RequestRender(1, 0);
        // Waits for the throw and for the message it leaves.
        ASSERT_TRUE(f.WaitFor([&] { return failed.load() && !f.thread.PeekPendingMessage().empty(); }));
        const std::string message = f.thread.TakePendingMessage();
        // rfind from position 0 finds the text only at the start.
        EXPECT_EQ(message.rfind("The preview could not be rendered.", 0), 0u) << message;
        EXPECT_EQ(message.find("There is not enough memory") != std::string::npos, c.memoryReason) << message;
        // None of the thrown texts, nor the exception's type name, appears.
        for (const char* raw : {"bad_alloc", "program line", "out of range"}) EXPECT_EQ(message.find(raw), std::string::npos) << message;
        EXPECT_TRUE(f.thread.Stop(4000));
    }
}
