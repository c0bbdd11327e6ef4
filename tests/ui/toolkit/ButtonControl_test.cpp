/*
 * Tests momentary and toggle buttons by playing scripted pointer and key steps on a headless 120 x
 * 60 window, then checking the down state, the step of the bound boolean parameter, the drawn
 * pixels, and the order of edit, value and command notices that reach the owning panel.
 * ButtonPanel turns each notice into a line of its log. ButtonTest adds one button to that panel
 * and replays scripts through a new host each time, so button and panel state carry over from one
 * Play call to the next.
 */
#include "ui/toolkit/ButtonControl.h"

#include "app/model/BoolParameter.h"
#include "platform/window/HeadlessWindow.h"
#include "support/ToolkitPanes.h"
#include "ui/toolkit/Palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

// A panel that owns one boolean parameter and logs the notices and edits that reach it.
class ButtonPanel : public TopControlPane {
public:
    // Declaring the parameter in the constructor makes panel.At(0) exist before AddButton binds a
    // button to it.
    ButtonPanel() : TopControlPane({0, 0, 120, 60}) { DeclareParameters(); }
    void DeclareParameters() override { Add(new BoolParameter(this, "Flag", "Flag", false)); }
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), 0xFF2E2E2E, 256, nullptr);
    }
    int NotifyValueChanged(ControlPane* sender, int flag) override {
        log.push_back("value " + std::to_string(sender->Id()) + " " + std::to_string(flag));
        return 0;
    }
    int NotifyCommand(ControlPane* sender) override {
        log.push_back("command " + std::to_string(sender->Id()));
        return 0;
    }
    // The log line is written before the base call, so it records the step the edit produced while
    // the base handling still runs.
    void ValueChanged(Parameter* p) override {
        log.push_back("edit " + std::to_string(p->Step()));
        TopControlPane::ValueChanged(p);
    }
    std::vector<std::string> log;
};

class ButtonTest : public ::testing::Test {
protected:
    // The back buffer matches the window size and is freed in the destructor, so each test gets a
    // fresh one.
    ButtonTest() : window(120, 60) { EnsureBackBuffer(120, 60); }
    ~ButtonTest() override { FreeBackBuffer(); }

    // Both kinds use the same rect, (10, 10) to (60, 30), so (20, 20) is inside and points such as
    // (90, 50) are outside.
    ButtonControl* AddButton(bool toggle, uint32_t id, bool bind) {
        // The cast gives the conditional operator one common pointer type for its two branches.
        ButtonControl* b = toggle ? static_cast<ButtonControl*>(new ToggleButton(&panel, {10, 10, 60, 30}, nullptr, nullptr))
                                  : new MomentaryButton(&panel, {10, 10, 60, 30}, nullptr, nullptr);
        b->SetId(id);
        if (bind) b->BindParameter(panel.At(0));
        panel.AddChild(b, true);
        return b;
    }
    void Play(std::vector<S> steps) {
        // Only the first Play paints the whole window; later calls skip the resize so the button's
        // state is not disturbed.
        if (!painted_) steps.insert(steps.begin(), Step(S::Resize, 120, 60));  // the first full paint
        painted_ = true;
        WindowHost host(window);
        host.SetRoot(&panel);
        PlayScript(window, host, steps);
    }
    // The frame is row-major and 120 pixels wide, so (x, y) is at index y * 120 + x.
    uint32_t Pixel(int x, int y) const { return window.Frame()[size_t(y * 120 + x)]; }

    Platform::HeadlessWindow window;
    ButtonPanel panel;
    bool painted_ = false;
};

TEST_F(ButtonTest, MomentaryDraggedOutSendsNoCommandAndReleasesItsParameter) {
    ButtonControl* b = AddButton(false, 'okay', true);
    Play({Step(S::Wait, 30), Step(S::MoveTo, 20, 20), Step(S::Press), Step(S::Wait, 30)});
    EXPECT_TRUE(b->IsDown());
    EXPECT_EQ(panel.At(0)->Step(), 1);
    Play({Step(S::MoveTo, 90, 50), Step(S::Wait, 30)});
    EXPECT_FALSE(b->IsDown());  // pops up outside
    Play({Step(S::MoveTo, 30, 15), Step(S::Wait, 30)});
    EXPECT_TRUE(b->IsDown());  // and down again inside
    Play({Step(S::MoveTo, 100, 5), Step(S::Release), Step(S::Wait, 60)});
    EXPECT_FALSE(b->IsDown());
    EXPECT_FALSE(b->IsTracking());
    EXPECT_EQ(panel.At(0)->Step(), 0);
    const std::string id = std::to_string(uint32_t('okay'));
    // The press edits the parameter to 1 and sends a value notice; releasing outside only edits it
    // back to 0, with no command.
    EXPECT_EQ(panel.log, (std::vector<std::string>{"edit 1", "value " + id + " 0", "edit 0"}));

    // A click inside sends both notices once.
    panel.log.clear();
    Play({Step(S::MoveTo, 20, 20), Step(S::Press), Step(S::Release), Step(S::Wait, 60)});
    EXPECT_EQ(panel.log, (std::vector<std::string>{"edit 1", "value " + id + " 0", "command " + id, "edit 0"}));
}

TEST_F(ButtonTest, ToggleFlipsAtEveryPressAndCommandsAtEveryRelease) {
    ButtonControl* b = AddButton(true, 'help', true);
    const std::string id = std::to_string(uint32_t('help'));
    Play({Step(S::MoveTo, 20, 20), Step(S::Press), Step(S::MoveTo, 110, 55), Step(S::Release), Step(S::Wait, 60)});
    EXPECT_TRUE(b->IsDown());  // released outside: still on
    EXPECT_EQ(panel.At(0)->Step(), 1);
    Play({Step(S::MoveTo, 20, 20), Step(S::Press), Step(S::Release), Step(S::Wait, 60)});
    EXPECT_FALSE(b->IsDown());
    EXPECT_EQ(panel.At(0)->Step(), 0);
    // Each press adds an edit and a value notice, and each release adds a command; the second
    // press turns the toggle off, so its edit is to 0.
    EXPECT_EQ(panel.log, (std::vector<std::string>{"edit 1", "value " + id + " 0", "command " + id, "edit 0",
                                                   "value " + id + " 0", "command " + id}));

    // Changed elsewhere (an undo): the next timer pass shows it, with no notice.
    panel.log.clear();
    // The step is set directly on the panel rather than through the button, so no notice is
    // expected, only a redraw on the next timer pass.
    panel.SetStepAt(0, 1);
    Play({Step(S::Wait, 60)});
    EXPECT_TRUE(b->IsDown());
    EXPECT_TRUE(panel.log.empty());
    EXPECT_EQ(Pixel(12, 20), ColorGray204);  // the down background
}

TEST_F(ButtonTest, DisabledButtonIgnoresPressesAndDrawsDimmed) {
    ButtonControl* b = AddButton(true, 'dis ', true);
    b->SetEnabled(false);
    Play({Step(S::Wait, 30), Step(S::MoveTo, 20, 20), Step(S::Press), Step(S::Release), Step(S::Wait, 60)});
    EXPECT_FALSE(b->IsDown());
    EXPECT_TRUE(panel.log.empty());
    EXPECT_EQ(panel.At(0)->Step(), 0);
    // The frame is grey 128 at opacity 180 over the panel's grey 46: 46 + (82 × 180) >> 8 = 103.
    EXPECT_EQ(Pixel(10, 20), 0xFF676767u);
}

TEST_F(ButtonTest, TextButtonWithoutLabelsShowsOffAndOn) {
    // Unbound and with id 0, the button falls back to its default labels.
    ButtonControl* b = AddButton(false, 0, false);
    Play({Step(S::Wait, 30)});
    EXPECT_EQ(b->OffLabel(), "Off");
    EXPECT_EQ(b->OnLabel(), "On");
    EXPECT_EQ(Pixel(10, 10), ColorGray128);  // frame
    EXPECT_EQ(Pixel(12, 12), 0xFF2E2E2Eu);   // up: the background shows through
    Play({Step(S::MoveTo, 20, 20), Step(S::Press), Step(S::Wait, 30)});
    // While pressed, the frame darkens and the inside takes the down background.
    EXPECT_EQ(Pixel(10, 10), ColorGray76);
    EXPECT_EQ(Pixel(12, 12), ColorGray204);
    Play({Step(S::Release), Step(S::Wait, 30)});
}

TEST_F(ButtonTest, FaceImageDrawsOneHalfCentredAtTheTop) {
    ImageBuffer face;
    face.Allocate(40, 8, false);
    face.FillRect(0, 0, 20, 8, 0xFF0000FF, 256, nullptr);   // up: blue
    face.FillRect(20, 0, 40, 8, 0xFFFF0000, 256, nullptr);  // down: red
    auto* b = new ToggleButton(&panel, {10, 10, 60, 30}, &face, nullptr);
    panel.AddChild(b, true);
    Play({Step(S::Wait, 30)});
    // 20 wide, centred in 50: from 25 to 45, rows 10 to 18.
    EXPECT_EQ(Pixel(25, 10), 0xFF0000FFu);
    EXPECT_EQ(Pixel(44, 17), 0xFF0000FFu);
    // One pixel past each side and the row just below the 8 image rows show the panel's
    // background.
    EXPECT_EQ(Pixel(24, 10), 0xFF2E2E2Eu);
    EXPECT_EQ(Pixel(45, 10), 0xFF2E2E2Eu);
    EXPECT_EQ(Pixel(30, 18), 0xFF2E2E2Eu);
    // A click turns the toggle on, so the red right half is drawn in place of the blue one.
    Play({Step(S::MoveTo, 30, 12), Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
    EXPECT_EQ(Pixel(25, 10), 0xFFFF0000u);
}

}  // namespace
