#pragma once
#include "core/pipeline/Pipeline.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/LookPane.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolTray.h"

// The tools' own classes behind the panes the panels hand back, for tests that look inside them.
inline ToolControl* ToolOf(ToolPane* pane) { return dynamic_cast<ToolControl*>(pane); }
inline ToolChain* ChainOf(const LookPane& look) { return dynamic_cast<ToolChain*>(look.Chain()); }
inline ToolTray* TrayOf(const LookPane& look) { return dynamic_cast<ToolTray*>(look.GetToolTray()); }

// The panel's chain view shows the Pipeline's chain, handed back as a look is: for tests that set the
// Pipeline's tools directly.
inline void ShowPipelineChain(MainPanel& panel, Pipeline& pipeline) {
    PipelineScope::Handover look;
    look.hasChain = true;
    {
        CriticalSectionLock hold(pipeline.renderLock);
        for (int i = 0; i < pipeline.ToolCount(); ++i) look.tools.emplace_back(pipeline.ToolAt(i)->Clone());
    }
    panel.RefreshLookPane();
    panel.GetLookPane()->Chain()->Replace(std::move(look));
}

// The centre, in window coordinates, of the pane under root that shows parameter p: where a user
// points at that row. False when no pane shows it.
inline bool RowCentre(ControlPane* root, const Parameter* p, Point& centre) {
    for (int k = 0; k < root->ChildCount(); ++k) {
        ControlPane* child = root->ChildAt(k);
        if (child->BoundParameter(0) != p) {
            if (RowCentre(child, p, centre)) return true;
            continue;
        }
        Rect r;
        child->GetBounds(r);
        child->LocalToWindow(r);
        centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        return true;
    }
    return false;
}
