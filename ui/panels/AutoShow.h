#pragma once
#include "ui/toolkit/ControlPane.h"

class ParameterOwner;

// The look theater: a slide show of the library's looks over the current picture. Its sequence,
// fades and folders come with the theater; this one holds its running state and its folder menu.
class AutoShow {
public:
    // The theater's folder menu ('shwm'), bound to the main panel's "ShowDirList".
    class SubDirMenu : public ControlPane {
    public:
        SubDirMenu(ControlPane* parent, const Rect& rect, ParameterOwner*) : ControlPane(parent, rect) { SetId('shwm'); }
    };

    void Start() { running_ = true; }
    // reselect: keep the look shown as the current one.
    void Stop(bool) { running_ = false; }
    bool Running() const { return running_; }
    void Step() {}
    void ResetPosition() { position_ = 0; }
    int Position() const { return position_; }

private:
    bool running_ = false;
    int position_ = 0;
};
