/*
 * Defines the pixel-aspect presets, the test for I/O tool kinds, the in-tree host lookup used by
 * the panes, and a tool control's release from its edit panel.
 */
#include "ui/panels/ToolViews.h"

#include "ui/panels/EditPanel.h"
#include "ui/panels/MainPanel.h"

namespace IOPixelAspect {
const char* const kTexts[kCount] = {"Square Pixels (1.0)",         "D1/DV NTSC (0.9)",      "D1/DV NTSC Widescreen (1.2)",
                                    "D1/DV PAL (1.07)",            "D1/DV PAL Widescreen (1.42)", "HDV 1080/DVCPRO HD 720 (1.33)",
                                    "DVCPRO HD 1080 (1.5)",        "Anamorphic 2:1 (2.0)"};
const double kValues[kCount] = {1.0, 0.9, 1.2, 1.07, 1.42, 1.33, 1.5, 2.0};
}  // namespace IOPixelAspect

bool IsIOToolId(ToolId id) {
    switch (id) {
    case 'vidi': case 'vido': case 'vidp': case 'pani': case 'pano': case 'cini': case 'cino': return true;
    default: return false;
    }
}

MainPanel* HostWhileInTree(const ControlPane& pane, MainPanel* host) {
    // The stored host counts only while it is the pane's tree top; a detached pane or a null host
    // yields null.
    return host && pane.TreeTop() == host ? host : nullptr;
}

void ToolPane::LeaveEditPanel() {
    if (shownIn_) shownIn_->Release(this);
}
