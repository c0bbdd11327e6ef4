#pragma once
#include "ui/toolkit/ControlPane.h"

// The camera picture over the image: the drop zones for a palette tool dragged over it, and the
// look theater's cover. The picture and its zones come with the camera control; this one holds the
// mode and answers "no zone".
class BigCamera : public ControlPane {
public:
    using ControlPane::ControlPane;
    void SetMode(int mode) { mode_ = mode; }
    int Mode() const { return mode_; }
    void ClearHighlight() {}
    int ZoneUnder(const ControlPane*) const { return -1; }

private:
    int mode_ = 0;
};
