#include "ui/toolkit/WindowHost.h"

#include "platform/ExceptionInfo.h"
#include "platform/window/HeadlessWindow.h"
#include "support/ToolkitPanes.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace TestSupport;

namespace {

std::vector<uint32_t> RunDemo(int backWidth, int backHeight, DemoTree& demo) {
    Platform::HeadlessWindow window(80, 60);
    EnsureBackBuffer(backWidth, backHeight);
    {
        WindowHost host(window);
        host.SetRoot(demo.root.get());
        Platform::ScriptStep paint;
        paint.kind = Platform::ScriptStep::Resize;
        paint.x = 80;
        paint.y = 60;
        window.Inject(paint);
        PlayScript(window, host, DemoScript());
    }
    FreeBackBuffer();
    return window.Frame();
}

}  // namespace

TEST(WindowHost, TheDemoScriptGivesTheSamePixelsThroughAnyBackBuffer) {
    DemoTree big(80, 60), tiny(80, 60);
    const std::vector<uint32_t> full = RunDemo(80, 60, big);
    EXPECT_EQ(RunDemo(7, 5, tiny), full);

    // What the script did shows in the tree and on the screen.
    EXPECT_EQ(big.button->colour, 0xFFDF3FBFu);          // toggled by the click
    EXPECT_EQ(big.card->GetRect(), (Rect{30, 20, 50, 36}));  // dragged out of the window and back
    EXPECT_EQ(big.field->typed, (std::vector<int>{'A', 'z', '7'}));
    EXPECT_EQ(big.root->wheel, (std::vector<double>{2.5, -1000 + 5.0}));
    EXPECT_EQ(big.field->log[big.field->log.size() - 2], "key 28");
    EXPECT_EQ(full[static_cast<size_t>(32 * 80 + 12)], 0xFF000000u | ('A' * 0x010203u));  // the first typed block
    EXPECT_EQ(full[static_cast<size_t>(30 * 80 + 62)], 0xFFFFFFFFu);                        // the focus frame
    EXPECT_EQ(full[static_cast<size_t>(22 * 80 + 32)], 0xFFD04080u);                         // the card, moved
}

// A failure inside one event is dropped by the host; the context is detached and later events work.
TEST(WindowHost, AThrowingPaneDoesNotEndTheEventLoop) {
    struct Thrower : PatternPane {
        using PatternPane::PatternPane;
        void MouseDown(WindowContext*, int, int) override { throw std::runtime_error("broken"); }
    };
    Platform::HeadlessWindow window(40, 40);
    EnsureBackBuffer(40, 40);
    TestRoot root({0, 0, 40, 40});
    auto* thrower = new Thrower(&root, {0, 0, 10, 10}, 0);
    root.AddChild(thrower, true);
    auto* other = new PatternPane(&root, {20, 20, 30, 30}, 0);
    root.AddChild(other, true);
    WindowHost host(window);
    host.SetRoot(&root);
    PlayScript(window, host, {Step(Platform::ScriptStep::MoveTo, 5, 5), Step(Platform::ScriptStep::Press),
                              Step(Platform::ScriptStep::Release), Step(Platform::ScriptStep::MoveTo, 25, 25),
                              Step(Platform::ScriptStep::Press), Step(Platform::ScriptStep::Release)});
    EXPECT_EQ(root.GetWindowContext(), nullptr);
    EXPECT_EQ(other->log, (std::vector<std::string>{"down 5,5", "up 5,5"}));
    host.SetRoot(nullptr);
    FreeBackBuffer();
}

TEST(WindowHost, KeyMappings) {
    using namespace Platform::VirtualKey;
    struct Case {
        int vk, press, release, dialog;
        bool types;
    } cases[] = {{Left, 28, 28, 28, false}, {Right, 29, 29, 29, false}, {Up, 30, 30, 30, false}, {Down, 31, 31, 31, false},
                 {Delete, 127, 127, 127, false}, {'A', 0, 'A', 'A', true}, {'7', 0, '7', '7', true},
                 {Numpad0 + 7, 0, Numpad0 + 7, '7', true}, {Subtract, 0, Subtract, '-', true}, {Decimal, 0, Decimal, '.', true},
                 {Back, 0, Back, Back, true}, {Return, 0, Return, Return, true}, {F1, 0, F1, F1, false}, {Home, 0, Home, Home, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(ToolkitKeyOfPress(c.vk), c.press) << c.vk;
        EXPECT_EQ(ToolkitKeyOfRelease(c.vk), c.release) << c.vk;
        EXPECT_EQ(DialogKeyOf(c.vk), c.dialog) << c.vk;
        EXPECT_EQ(TypesCharacter(c.vk), c.types) << c.vk;
    }
}

// What reaches the dispatch is reported once the context is detached: its code and text, through the
// report the application gives, and never silently dropped. A library's exception text is not ours to
// show: the user reads a text of the catalogue with the reason.
TEST(WindowHost, AFailureInAnEventIsReportedAfterTheContextIsDetached) {
    struct Thrower : PatternPane {
        using PatternPane::PatternPane;
        void MouseDown(WindowContext*, int, int) override { throw App::ExceptionInfo(App::ExceptionInfo::kResource, "no memory"); }
        void MouseUp(WindowContext*, int, int) override {
            if (++ups == 1) throw std::runtime_error("vector::_M_range_check");
            throw std::bad_alloc();
        }
        int ups = 0;
    };
    Platform::HeadlessWindow window(40, 40);
    EnsureBackBuffer(40, 40);
    TestRoot root({0, 0, 40, 40});
    root.AddChild(new Thrower(&root, {0, 0, 10, 10}, 0), true);
    WindowHost host(window);
    host.SetRoot(&root);
    std::vector<std::string> reports;
    host.SetFailureReport([&](int code, const std::string& text) {
        EXPECT_EQ(root.GetWindowContext(), nullptr) << "reported inside the event";
        reports.push_back(std::to_string(code) + " " + text);
    });
    PlayScript(window, host, {Step(Platform::ScriptStep::MoveTo, 5, 5), Step(Platform::ScriptStep::Press), Step(Platform::ScriptStep::Release),
                              Step(Platform::ScriptStep::Press), Step(Platform::ScriptStep::Release)});
    EXPECT_EQ(reports, (std::vector<std::string>{"14 no memory", "-1 What you did last could not be finished.\r\rThe editor ran into a fault of its own.",
                                                 "14 no memory", "-1 What you did last could not be finished.\r\rThere is not enough memory for it."}));
    host.SetRoot(nullptr);
    FreeBackBuffer();
}

// An idle window is not presented again: timer ticks and hover passes that draw nothing show nothing,
// and a repaint is shown once.
TEST(WindowHost, OnlyWhatWasDrawnIsPresented) {
    DemoTree demo(80, 60);
    Platform::HeadlessWindow window(80, 60);
    EnsureBackBuffer(80, 60);
    {
        WindowHost host(window);
        host.SetRoot(demo.root.get());
        PlayScript(window, host, {Step(Platform::ScriptStep::Resize, 80, 60), Step(Platform::ScriptStep::Wait, 40)});
        const int presents = window.Presents();
        EXPECT_GT(presents, 0);
        PlayScript(window, host, {Step(Platform::ScriptStep::MoveTo, 70, 5), Step(Platform::ScriptStep::Wait, 1000)});
        EXPECT_EQ(window.Presents(), presents) << "50 ticks a second with nothing changed";
        PlayScript(window, host, {Step(Platform::ScriptStep::MoveTo, 12, 12), Step(Platform::ScriptStep::Press),
                                  Step(Platform::ScriptStep::Release)});
        EXPECT_EQ(window.Presents(), presents + 1) << "the button's repaint";
        host.SetRoot(nullptr);
    }
    FreeBackBuffer();
}

// A drawing edit waits for the picture it asked for, so that both go out in one present; a new
// picture, or none coming, presents at once, and a picture that never comes holds nothing past 16 ms.
TEST(WindowHost, AnEditsDrawingGoesOutWithThePictureItAskedFor) {
    DemoTree demo(80, 60);
    Platform::HeadlessWindow window(80, 60);
    EnsureBackBuffer(80, 60);
    {
        WindowHost host(window);
        host.SetRoot(demo.root.get());
        bool pictureComing = false;
        host.SetPresentHold([&] { return pictureComing; });
        PlayScript(window, host, {Step(Platform::ScriptStep::Resize, 80, 60), Step(Platform::ScriptStep::Wait, 40)});
        auto click = [&] {
            PlayScript(window, host, {Step(Platform::ScriptStep::MoveTo, 12, 12), Step(Platform::ScriptStep::Press),
                                      Step(Platform::ScriptStep::Release)});
        };
        int presents = window.Presents();
        click();
        EXPECT_EQ(window.Presents(), presents + 1) << "nothing coming: the pass after the click shows it";

        presents = window.Presents();
        pictureComing = true;
        click();
        EXPECT_EQ(window.Presents(), presents);
        EXPECT_TRUE(window.PresentOwed());
        pictureComing = false;  // the picture's pass
        window.RequestPass();
        host.RunFor(0);
        EXPECT_EQ(window.Presents(), presents + 1) << "the click and the picture in one present";
        EXPECT_FALSE(window.PresentOwed());

        presents = window.Presents();
        pictureComing = true;
        click();
        const uint32_t clicked = window.Milliseconds();
        host.RunFor(10);
        EXPECT_EQ(window.Presents(), presents);
        host.RunFor(10);
        EXPECT_EQ(window.Presents(), presents + 1) << "a picture that does not come holds the click one frame";
        EXPECT_LE(window.Milliseconds() - clicked, 20u);
        host.SetRoot(nullptr);
    }
    FreeBackBuffer();
}

// The scope restores the context the root had before it, and an exception inside it leaves the root
// with no pointer to the scope's context.
TEST(WindowHost, TheContextScopeDetachesWhateverTheWorkThrows) {
    Platform::HeadlessWindow window(20, 20);
    TestRoot root({0, 0, 20, 20});
    WindowContext outer(&window);
    root.AttachWindowContext(&outer);
    {
        WindowContextScope scope(root, window);
        EXPECT_EQ(root.GetWindowContext(), &scope.Context());
    }
    EXPECT_EQ(root.GetWindowContext(), &outer);
    root.DetachWindowContext();
    EXPECT_THROW(
        {
            WindowContextScope scope(root, window);
            throw std::runtime_error("inside");
        },
        std::runtime_error);
    EXPECT_EQ(root.GetWindowContext(), nullptr);
    EXPECT_EQ(window.Presents(), 0) << "nothing was drawn";
}

// A drag that hid the pointer sees no release when the window loses the keyboard: the host ends the
// press and the pointer comes back.
TEST(WindowHost, LosingFocusEndsThePressAndBringsThePointerBack) {
    struct Hider : PatternPane {
        using PatternPane::PatternPane;
        void MouseDown(WindowContext* context, int x, int y) override {
            PatternPane::MouseDown(context, x, y);
            context->ShowMouseCursor(false);
        }
    };
    Platform::HeadlessWindow window(40, 40);
    EnsureBackBuffer(40, 40);
    TestRoot root({0, 0, 40, 40});
    auto* hider = new Hider(&root, {0, 0, 20, 20}, 0);
    root.AddChild(hider, true);
    WindowHost host(window);
    host.SetRoot(&root);
    PlayScript(window, host, {Step(Platform::ScriptStep::MoveTo, 5, 5), Step(Platform::ScriptStep::Press)});
    EXPECT_FALSE(window.CursorShown());
    PlayScript(window, host, {Step(Platform::ScriptStep::FocusLoss)});
    EXPECT_TRUE(window.CursorShown());
    EXPECT_FALSE(window.HasCapture());
    EXPECT_FALSE(window.IsButtonDown(1));
    EXPECT_EQ(hider->log.back(), "up 5,5");
    // The next press is an ordinary one, not preceded by a second release.
    const size_t before = hider->log.size();
    PlayScript(window, host, {Step(Platform::ScriptStep::Press), Step(Platform::ScriptStep::Release)});
    EXPECT_EQ(hider->log.size(), before + 2);
    host.SetRoot(nullptr);
    FreeBackBuffer();
}

// A root in a pointer-steered mode (the main panel's trackball mode) takes moves without a press;
// the key that starts the mode makes the window hold the pointer, the key that ends it lets go.
TEST(WindowHost, APointerSteeredRootTakesMotionWithoutAPressAndHoldsThePointer) {
    struct Steered : TestRoot {
        using TestRoot::TestRoot;
        bool WantsPointerMotion() const override { return steered; }
        bool OnKeyDown(int key, const ModifierKeys&) override {
            if (key == '`') steered = !steered;
            return true;
        }
        void OnMouseMove(int, int, float dx, float dy, const ModifierKeys&, intptr_t) override { moves.push_back({dx, dy}); }
        bool steered = false;
        std::vector<std::pair<float, float>> moves;
    };
    Platform::HeadlessWindow window(40, 40);
    EnsureBackBuffer(40, 40);
    Steered root({0, 0, 40, 40});
    WindowHost host(window);
    host.SetRoot(&root);
    Platform::ScriptStep grave;
    grave.kind = Platform::ScriptStep::Text;
    grave.text = "`";
    PlayScript(window, host, {Step(Platform::ScriptStep::MoveTo, 5, 5)});
    EXPECT_TRUE(root.moves.empty()) << "no press, no mode: a move is only a hover";
    PlayScript(window, host, {grave, Step(Platform::ScriptStep::MoveTo, 12, 3)});
    EXPECT_TRUE(window.HasCapture());
    ASSERT_EQ(root.moves.size(), 1u);
    EXPECT_EQ(root.moves[0], std::make_pair(7.0f, -2.0f));
    PlayScript(window, host, {grave, Step(Platform::ScriptStep::MoveTo, 20, 20)});
    EXPECT_FALSE(window.HasCapture());
    EXPECT_EQ(root.moves.size(), 1u);
    host.SetRoot(nullptr);
    FreeBackBuffer();
}
