#pragma once
#include "ui/toolkit/PopupTextMenu.h"

#include <memory>
#include <string>

class Action;
class ListParameter;
class LookPane;

// The look theater: a slide show of the look library over the current picture. It covers the
// picture, switches to the next look, uncovers it with the look's name, holds it and goes on. One
// theater belongs to the look pane, which shows what the theater drives; the main panel's timer pass
// advances it. Leaving with Enter (or a press on a chain tool) keeps the shown look as one undo step
// whose undo returns to the look from before the start; other ways of leaving put that look back.
class AutoShow {
public:
    enum State { kStopped = 0, kFadingIn = 1, kHolding = 2, kFadingOut = 3, kGap = 4, kPaused = 5 };
    static constexpr double kGapSeconds = 0.5;

    // The theater's folder menu ('shwm'), bound to the main panel's "ShowDirList": 0 plays every
    // look of the library, k only folder k. Refilled from the library each time it opens.
    class SubDirMenu : public PopupTextMenu {
    public:
        SubDirMenu(ControlPane* parent, const Rect& rect);
        void PreparePopup() override;
    };

    explicit AutoShow(LookPane& look);
    ~AutoShow();
    AutoShow(const AutoShow&) = delete;
    AutoShow& operator=(const AutoShow&) = delete;

    // From stopped: remembers the look shown now and starts with a fade-out. Nothing while running.
    void Start();
    // keep: the shown look becomes the user's through the main panel's queue; otherwise the look
    // from before the start comes back. Nothing while stopped.
    void Stop(bool keep);
    // A library look chosen while running: it is applied at once and kept as Stop(true) keeps the
    // shown one; a look that cannot be read leaves the shown one to keep. Nothing while stopped.
    void StopWithLook(int category, int index);
    // One timer step: a timed state starts its clock at its first tick and ends at its deadline.
    void Tick();
    // The next or previous look at once, uncovered; the automatic advance keeps that direction.
    void Next();
    void Previous();
    void TogglePause();
    // The "View" toggle follows the state: down while running, "Paused" while paused.
    void UpdateViewToggle();
    // The folder menu's choice from the look pane's 'shwm' menu; 0 ("All Dovuz") without it.
    int MenuChoice() const;
    // A new folder choice: its first look (its last, going backward) is the next one shown.
    void ResetPosition() { look_ = -1; }

    // The menu's items: "All Dovuz" and the library's folders; a choice past the last folder goes
    // back to "All Dovuz".
    static void FillFolderList(ListParameter& list);
    // From the preferences, read anew at every timed state: a fade and the hold, in seconds.
    static double FadeSeconds();
    static double HoldSeconds();

    bool Running() const { return state_ != kStopped; }
    int CurrentState() const { return state_; }
    bool Backward() const { return backward_; }
    int Category() const { return category_; }
    int Look() const { return look_; }
    const std::string& LookName() const { return name_; }

private:
    void Advance();
    void Step(bool forward);
    double Span(int state) const;

    LookPane& pane_;
    int state_ = kStopped;
    bool backward_ = false;
    double deadline_ = 0.0;
    bool timerRunning_ = false;
    int category_ = 0;
    int look_ = -1;
    // The library look in the chain since the start; -1 while the chain still holds the user's look.
    // A new folder choice moves look_ before that folder's first look is shown.
    int shownCategory_ = -1, shownLook_ = -1;
    std::string name_;
    // The chain, strength and selection from before the start; the bypass switch beside them.
    std::unique_ptr<Action> before_;
    bool bypassedBefore_ = false;
};
