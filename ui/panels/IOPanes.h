#pragma once
#include "ui/panels/MainTab.h"

class ParameterOwner;

// The Input, Output and Preview tabs. Their previews, graphs and I/O tool panels come with the I/O
// panes' own work; these stand in their tabs and answer the main panel's calls.
class InputPane : public MainTab {
public:
    InputPane(ControlPane* parent, const Rect& rect) : MainTab(parent, rect) {}
    virtual void BuildContent(ParameterOwner*) {}
    virtual void Refresh() {}
    virtual void RefreshIOToolPanel() {}
    virtual void ShowIOToolPanel() {}
    virtual void RefreshGraphs() {}
    virtual void HoverStep(Point) {}
    virtual void SetAspectChoice(int) {}

    bool toolTray = false;
};

class OutputPane : public InputPane {
public:
    using InputPane::InputPane;
};

class MonitorPane : public InputPane {
public:
    using InputPane::InputPane;
};
