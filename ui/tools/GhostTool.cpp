#include "ui/tools/GhostTool.h"

void GhostTool::SnapBack(bool animate) {
    if (animate) AnimateRectTo(home, 0.2);
    else SetRect(home);
    dragState = 0;
}
