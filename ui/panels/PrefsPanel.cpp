/*
 * Holds the preferences dialog: a static working Preferences record shared by every panel, the
 * controls bound to it by parameter name, and OK and Cancel buttons. The constructor declares the
 * parameters from the stored preferences, then places the popups, the two theater-time scrubbers
 * with their "seconds" labels, and the buttons. Accept copies the parameter values into the
 * working record, saves it through Preferences::Instance() with the effects object, and closes
 * through the close handler; Cancel only closes. The theater times cross the boundary twice:
 * stored tenths become whole seconds through Tenths, and seconds become tenths times ten plus one
 * on the way back. Return and Escape act like the buttons, shown pressed on key down and acted on
 * at key up, unless a control has the focus.
 */
#include "ui/panels/PrefsPanel.h"

#include "app/model/AppFeatureFlags.h"
#include "app/model/IntegerParameter.h"
#include "app/model/ListParameter.h"
#include "app/model/TextCatalog.h"
#include "platform/ExceptionInfo.h"
#include "ui/panels/MainTab.h"
#include "ui/toolkit/ButtonControl.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Keys.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/TitledControls.h"
#include "ui/toolkit/WindowContext.h"
#include "ui/toolkit/ChildPanes.h"

#include <new>

namespace {

// Values the working record starts with before any panel has loaded the stored preferences: sample
// view on the current frame, GPU rendering, a 3.0 s hold and a 2.0 s fade.
Preferences FirstWorkingValues() {
    Preferences p;
    p.ShowIOTabs = false;
    p.SampleLook = 0;
    p.AutoShowFade = 20;
    p.AutoShowSpeed = 30;
    p.RenderMethod = 0;
    return p;
}

// Stored integers are read as unsigned: a negative one shows as the top of its range, not below it.
double Tenths(int32_t stored) { return static_cast<double>(static_cast<uint32_t>(stored) / 10); }

}  // namespace

Preferences& PrefsPanel::WorkingCopy() {
    // Function-local static, so it is created on first use and every PrefsPanel edits the same
    // record. DeclareParameters and LoadFromPreferences overwrite it from the stored preferences
    // anyway.
    static Preferences working = FirstWorkingValues();
    return working;
}

// Parameters are declared before any control is made, because each control binds to its parameter
// by the name string ("RenderMethod", "SampleLook" and so on). Those names must match the ones
// used in DeclareParameters, LoadFromPreferences and Accept.
PrefsPanel::PrefsPanel(const Rect& rect) : TopControlPane(rect) {
    DeclareParameters();
    const int W = rect.Width(), H = rect.Height();
    // First row, 20 pixels high. Its right edge follows the panel width: for W = 400 it is 360 -
    // 160 + 100 = 300.
    Rect r{40, 40, (W - 40) - (W - 80) / 2 + 100, 60};
    const AppFeatureFlags& flags = AppFeatureFlags::Instance();
    // The method popup appears only when both GPU and CPU rendering are usable. Otherwise the
    // sample popup takes the first row, and the RenderMethod parameter keeps its loaded value, so
    // Accept saves it back unchanged.
    if (flags.gpuUsable && flags.cpuUsable) {
        MakeTitledPopup(this, r, 100, CatalogText("pref.title.render", "Rendering Method: "), 'rndm', this, "RenderMethod",
                        GetFont12_16(), GetFont10_13());
        r = r.Offset(0, 30);
    }
    MakeTitledPopup(this, r, 100, CatalogText("pref.title.sample", "Sample View Uses: "), 'smpl', this, "SampleLook", GetFont12_16(),
                    GetFont10_13());
    r = r.Offset(0, 50);
    // Narrows the scrubber rows so the "seconds" labels fit to their right.
    r.right -= 70;
    MakeTitledScrubber(this, r, 30, 0, CatalogText("pref.title.holdtime", "Look Theater Hold Time: "), 'hold', this, "AutoShowSpeed",
                       GetFont12_16(), GetFont12_16(), nullptr);
    // Remembers the hold row, because r moves on to the fade row before the labels are placed.
    const Rect hold = r;
    r = r.Offset(0, 25);
    MakeTitledScrubber(this, r, 30, 0, CatalogText("pref.title.transitiontime", "Transition Time: "), 'fade', this, "AutoShowFade",
                       GetFont12_16(), GetFont12_16(), nullptr);
    // One label per scrubber row, starting 4 pixels past the row's right edge and 100 pixels wide.
    for (const Rect& row : {hold, r})
        MakeTextLabel(this, {row.right + 4, row.top, row.right + 104, row.bottom}, CatalogText("seconds", "seconds"), 0, GetFont10_13(), 0,
                      nullptr);
    // Makes a momentary button that shows the same caption up and down. The id is what
    // NotifyCommand dispatches on.
    auto button = [this](uint32_t id, const char* caption, const Rect& at) {
        auto* made = NewPane<MomentaryButton>(this, at, nullptr, GetFont12_16());
        made->SetId(id);
        made->SetOffLabel(caption);
        made->SetOnLabel(caption);
        AddChild(made, true);
        return made;
    };
    // OK sits at the bottom-right corner, with Cancel 10 pixels to its left. Both pointers are
    // kept so the keyboard handlers can show them pressed.
    ok_ = button('okay', CatalogText("btn.ok", "OK"), {W - 130, H - 42, W - 40, H - 20});
    cancel_ = button('canc', CatalogText("btn.cancel", "Cancel"), {W - 230, H - 42, W - 140, H - 20});
    ResetToDefaults();
}

PrefsPanel::~PrefsPanel() { ClosePopup(); }

// Refreshes the working record from the stored preferences and declares one parameter per setting,
// each starting from that record. ShowIOTabs becomes list index 1 ("Advanced") when true.
void PrefsPanel::DeclareParameters() {
    static const char* const kViews[] = {"Default", "Advanced"};
    static const char* const kSamples[] = {"Current Frame", "Sample Image"};
    static const char* const kMethods[] = {"GPU (OpenGL)", "CPU"};
    Preferences& w = WorkingCopy();
    w = Preferences::Instance();
    Add(new ListParameter(this, "ShowIOTabs", kViews, 2, w.ShowIOTabs ? 1 : 0));
    Add(new ListParameter(this, "SampleLook", kSamples, 2, w.SampleLook));
    // The theater times are edited in whole seconds: a stored 30 becomes 3.
    auto* speed = new IntegerParameter(this, "AutoShowSpeed", "", 0, 10, static_cast<int32_t>(Tenths(w.AutoShowSpeed)), 11);
    Add(speed);
    auto* fade = new IntegerParameter(this, "AutoShowFade", "", 0, 10, static_cast<int32_t>(Tenths(w.AutoShowFade)), 11);
    Add(fade);
    Add(new ListParameter(this, "RenderMethod", kMethods, 2, w.RenderMethod));
}

// The same mapping as DeclareParameters, applied to parameters that already exist, so a reopened
// dialog shows the current stored values.
void PrefsPanel::LoadFromPreferences() {
    Preferences& w = WorkingCopy();
    w = Preferences::Instance();
    SetValueByName("ShowIOTabs", w.ShowIOTabs ? 1.0 : 0.0);
    SetValueByName("SampleLook", static_cast<uint32_t>(w.SampleLook));
    SetValueByName("AutoShowSpeed", Tenths(w.AutoShowSpeed));
    SetValueByName("AutoShowFade", Tenths(w.AutoShowFade));
    SetValueByName("RenderMethod", static_cast<uint32_t>(w.RenderMethod));
}

// Reads every parameter back into the working record. ShowIOTabs is true only for list index 1,
// and the two times go from seconds to tenths.
void PrefsPanel::Accept() {
    Preferences& w = WorkingCopy();
    w.ShowIOTabs = GetValueByName("ShowIOTabs") == 1.0;
    w.SampleLook = static_cast<int32_t>(GetValueByName("SampleLook"));
    // Plus one tenth: 0 seconds is stored as 1, never as the 0 that reads back as the default.
    w.AutoShowSpeed = static_cast<int32_t>(GetValueByName("AutoShowSpeed") * 10 + 1);
    w.AutoShowFade = static_cast<int32_t>(GetValueByName("AutoShowFade") * 10 + 1);
    w.RenderMethod = static_cast<int32_t>(GetValueByName("RenderMethod"));
    // effects_ is whatever SetEffects last gave, and null when it was never called.
    Preferences::Instance().Save(w, effects_);
    Close();
}

void PrefsPanel::Cancel() { Close(); }

// Returns whether a range message was shown: false when no message handler is set, true after
// handing it the catalogue text followed by the range.
bool PrefsPanel::RefuseValue(const std::string& range) {
    if (!showMessage_) return false;
    showMessage_(std::string(CatalogText("err.value.range", "Please enter a value in this range:")) + " " + range);
    return true;
}

// Drops hover and focus first, so no control keeps state into the next opening; without a close
// handler it does nothing more.
void PrefsPanel::Close() {
    ClearHover();
    if (close_) close_();
}

// Paints the clip's size in panel grey at full opacity at the buffer offset; the child controls
// draw over it.
void PrefsPanel::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), kPanelGrey, 256, nullptr);
}

// True only for a non-empty rect that lies wholly inside the panel's bounds.
bool PrefsPanel::CoversRect(const Rect& rect) const {
    Rect b;
    GetBounds(b);
    return !rect.IsEmpty() && Intersect(rect, b) == rect;
}

int PrefsPanel::NotifyCommand(ControlPane* sender) {
    // A null sender counts as id 0 and falls to the default case. The method returns 0 for every
    // command.
    switch (sender ? sender->Id() : 0) {
    case 'okay': Accept(); break;
    case 'canc': Cancel(); break;
    default: break;
    }
    return 0;
}

void PrefsPanel::LayoutChildren() {
    // Uses the base ClearHover, not this class's override, so a relayout drops the hover but
    // leaves the focused control as it is.
    TopControlPane::ClearHover();
    TopControlPane::LayoutChildren();
}

int PrefsPanel::OnMouseHover(int x, int y, const ModifierKeys& keys) {
    // Resets the cursor to shape 0 on every hover move before the base class handles it.
    if (WindowContext* context = GetWindowContext()) context->SetCursorShape(0);
    return TopControlPane::OnMouseHover(x, y, keys);
}

// Changes only the look of the button; the action comes from the caller on key up.
void PrefsPanel::ShowPressed(MomentaryButton* button, bool pressed) {
    if (!button) return;
    button->SetDown(pressed);
    button->Repaint();
}

bool PrefsPanel::OnKeyDown(int key, const ModifierKeys& keys) {
    // A focused control and Tab go to the base class, so typing into a field and moving between
    // fields keep working.
    if (FocusControl() || key == Key::kTab) return TopControlPane::OnKeyDown(key, keys);
    if (key == Key::kReturn) ShowPressed(ok_, true);
    else if (key == Key::kEscape) ShowPressed(cancel_, true);
    else return false;
    return true;
}

// OK and Cancel act on key release, after the button has shown its pressed look since key down.
// This path returns false even when it has acted.
bool PrefsPanel::OnKeyUp(int key, const ModifierKeys& keys) {
    if (FocusControl()) return TopControlPane::OnKeyUp(key, keys);
    if (key == Key::kReturn) {
        ShowPressed(ok_, false);
        Accept();
    } else if (key == Key::kEscape) {
        ShowPressed(cancel_, false);
        Cancel();
    }
    return false;
}

// Also drops the focused control before the base clears the hover, so after Close no field keeps
// the keyboard.
void PrefsPanel::ClearHover() {
    ClearFocusControl(false);
    TopControlPane::ClearHover();
}
