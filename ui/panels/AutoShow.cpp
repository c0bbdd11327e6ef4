#include "ui/panels/AutoShow.h"

#include <memory>
#include <new>

#include "app/model/ListParameter.h"
#include "app/model/Preferences.h"
#include "app/model/TextCatalog.h"
#include "lookfiles/PresetList.h"
#include "ui/panels/Action.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/ButtonControl.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/WindowContext.h"

namespace {

// A stored time of 0 or less would make a span of nothing: the default stands in for it.
double SecondsOf(int32_t stored, double perSecond, double fallback) { return stored > 0 ? stored / perSecond : fallback; }

}  // namespace

// ---- The folder menu

AutoShow::SubDirMenu::SubDirMenu(ControlPane* parent, const Rect& rect) : PopupTextMenu(parent, rect, GetFont9_11(), nullptr) {
    SetId('shwm');
    // The choice reaches the main panel from the open menu, which carries the same id.
    if (popup_) popup_->SetId('shwm');
}

void AutoShow::SubDirMenu::PreparePopup() {
    // Folders may have come or gone since the menu was last open.
    if (auto* list = dynamic_cast<ListParameter*>(BoundParameter(0))) {
        FillFolderList(*list);
        SyncFromParameters();
    }
    PopupTextMenu::PreparePopup();
}

void AutoShow::FillFolderList(ListParameter& list) {
    PresetList& library = PresetList::Instance();
    const int n = library.GetCategoryCount();
    int32_t before = 0;
    list.GetValue(before);
    list.SetStepCount(n + 1);
    list.SetMin(0);
    list.SetMax(n);
    list.SetSliderMin(0);
    list.SetSliderMax(n);
    list.SetDefault(0);
    list.SetSmallIncrement(1);
    list.SetLargeIncrement(1);
    if (before >= n + 1) list.StoreValue(0);
    list.items.clear();
    list.items.emplace_back(TextCatalog::Instance().Lookup("dovuz.all", "All Dovuz"));
    for (int k = 1; k <= n; ++k)
        if (PresetList* folder = library.GetCategory(k)) list.items.push_back(folder->GetCategoryName());
}

// ---- Timing

double AutoShow::FadeSeconds() { return SecondsOf(Preferences::Instance().AutoShowFade, 20.0, 1.0); }
double AutoShow::HoldSeconds() { return SecondsOf(Preferences::Instance().AutoShowSpeed, 10.0, 3.0); }

double AutoShow::Span(int state) const {
    switch (state) {
    case kFadingIn:
    case kFadingOut: return FadeSeconds();
    case kHolding: return HoldSeconds();
    case kGap: return kGapSeconds;
    default: return 0.0;
    }
}

// ---- The state machine

AutoShow::AutoShow(LookPane& look) : pane_(look) {}
AutoShow::~AutoShow() = default;

int AutoShow::MenuChoice() const {
    const ControlPane* menu = pane_.ChildWithId('shwm');
    const auto* list = menu ? dynamic_cast<const ListParameter*>(menu->BoundParameter(0)) : nullptr;
    if (!list) return 0;
    int32_t value = 0;
    list->GetValue(value);
    return value;
}

void AutoShow::Start() {
    if (Running()) return;
    shownCategory_ = shownLook_ = -1;
    if (MainPanel* panel = pane_.Owner()) {
        panel->RefreshLookPane();
        // The session file holds the user's look, not a shown one, whatever ends the program.
        if (MainPanelHost* host = panel->Host()) host->SaveSession();
        try {
            auto before = std::make_unique<SelectPresetAction>();
            before->CaptureBefore(*panel);
            before_ = std::move(before);
        } catch (const std::bad_alloc&) {
            panel->UndoStepLost();
        }
        bypassedBefore_ = pane_.IsMasterBypassed();
    }
    pane_.HideNameEditor();
    pane_.ShowPresetButton(false, true);
    state_ = kFadingOut;
    UpdateViewToggle();
    timerRunning_ = false;
    deadline_ = 0.0;
    backward_ = false;
    pane_.ShowTheaterLook(FadeSeconds(), nullptr);
}

void AutoShow::Stop(bool keep) {
    if (!Running()) return;
    state_ = kStopped;
    UpdateViewToggle();
    MainPanel* panel = pane_.Owner();
    if (panel) panel->RefreshLookPane();
    pane_.EndCameraDisplay();
    pane_.HideNameEditor();
    pane_.ShowPresetButton(true, true);
    std::unique_ptr<Action> before = std::move(before_);
    if (!panel) return;
    // The user's own look is still the one on screen: keeping it changes nothing.
    if (keep && shownLook_ < 0) return;
    if (keep) {
        // What is on screen, even when a new folder is chosen and its first look is not shown yet.
        // Without memory for the command the failure goes to the window's report, not nowhere.
        auto command = std::make_unique<MainPanel::SelectLookCommand>(shownCategory_, shownLook_, false);
        command->before = std::move(before);
        panel->PostCommand(command.release());
    } else if (before) {
        // The recorded look, not the session file: putting it back leaves the undo history as it was.
        before->Undo(*panel);
        if (bypassedBefore_ && !pane_.IsMasterBypassed()) {
            pane_.SetMasterBypass(true);
            pane_.OnMasterBypassChanged();
        }
    }
}

void AutoShow::StopWithLook(int category, int index) {
    if (!Running()) return;
    if (pane_.SelectLook(category, index, false, false)) {
        shownCategory_ = category;
        shownLook_ = index;
    }
    Stop(true);
}

void AutoShow::Tick() {
    if (state_ == kStopped || state_ == kPaused) return;
    const double now = NowSeconds();
    if (!timerRunning_) {
        deadline_ = now + Span(state_);
        timerRunning_ = true;
        return;
    }
    if (deadline_ > now) return;
    timerRunning_ = false;
    deadline_ = 0.0;
    switch (state_) {
    case kFadingOut:
        state_ = kGap;
        Advance();
        pane_.ShowTheaterLook(0.0, nullptr);
        break;
    case kGap:
        state_ = kFadingIn;
        pane_.TheaterReveal(FadeSeconds(), name_.c_str());
        break;
    case kFadingIn:
        state_ = kHolding;
        pane_.EndCameraDisplay();
        break;
    case kHolding:
        state_ = kFadingOut;
        pane_.ShowTheaterLook(FadeSeconds(), nullptr);
        break;
    default: break;
    }
}

void AutoShow::Next() { Step(true); }
void AutoShow::Previous() { Step(false); }

void AutoShow::Step(bool forward) {
    if (!Running()) return;
    timerRunning_ = false;
    deadline_ = 0.0;
    if (state_ != kPaused) state_ = kHolding;
    backward_ = !forward;
    Advance();
    pane_.EndCameraDisplay();
    pane_.ShowLookName(name_.c_str());
}

void AutoShow::TogglePause() {
    if (!Running()) return;
    state_ = state_ == kPaused ? kHolding : kPaused;
    UpdateViewToggle();
}

void AutoShow::Advance() {
    PresetList& library = PresetList::Instance();
    const int categories = library.GetCategoryCount() + 1;
    const int choice = MenuChoice();
    const bool all = choice == 0;
    int category = all ? category_ : choice;
    const PresetList* list = library.GetCategory(category);
    if (!list) return;
    int n = list->GetLookCount();
    if (!backward_) {
        if (look_ + 1 < n) {
            ++look_;
        } else {
            look_ = 0;
            if (all) category = category_ = category_ + 1 >= categories ? 0 : category_ + 1;
        }
    } else if (look_ - 1 >= 0) {
        --look_;
    } else {
        if (all) {
            category = category_ = category_ - 1 < 0 ? categories - 1 : category_ - 1;
            if (const PresetList* previous = library.GetCategory(category)) n = previous->GetLookCount();
        }
        look_ = n > 0 ? n - 1 : 0;
    }
    library.GetLookName(category, look_, name_);
    // An empty folder or a look that cannot be read leaves the last look that loaded on screen, and
    // that is the one keeping keeps.
    if (!pane_.SelectLook(category, look_, false, false)) return;
    shownCategory_ = category;
    shownLook_ = look_;
}

void AutoShow::UpdateViewToggle() {
    auto* toggle = dynamic_cast<ToggleButton*>(pane_.ChildWithId('show'));
    if (!toggle) return;
    toggle->SetDown(state_ != kStopped);
    const TextCatalog& texts = TextCatalog::Instance();
    const char* label = state_ == kPaused ? texts.Lookup("theater.paused", "Paused") : texts.Lookup("view", "View");
    toggle->SetOnLabel(label);
    toggle->SetOffLabel(label);
    toggle->SetNeedsUpdate(true);
}
