#pragma once
#include "ui/toolkit/ControlPane.h"

#include <cstdint>
#include <vector>

// The camera panel: a film camera rig whose five areas are the five tool categories (0 subject,
// 1 matte, 2 lens, 3 camera, 4 post). In mode 0 it lies over the image while a palette tool is
// dragged, and the area under the pointer that accepts the tool lights up as the drop target; in
// mode 1 it is the look theater's plain cover, faded by the pane's opacity.
class BigCamera : public ControlPane, public TitleString {
public:
    // What the drop tracking asks of the editor: the main panel answers both. Without a host (or
    // without a window context) no drop is accepted.
    class DropHost {
    public:
        virtual ~DropHost() = default;
        // The dragged tool control's answer to AcceptsCategory.
        virtual bool AcceptsCategory(ControlPane* dragged, int category) = 0;
        // The category tab the tool tray shows, or -1.
        virtual int CurrentCategory() = 0;
    };

    static constexpr int kZoneCount = 6;  // five categories and the rig's silhouette
    static constexpr uint32_t kCoverGrey = 0xFF2E2E2E;

    BigCamera(ControlPane* parent, const Rect& rect);

    void SetDropHost(DropHost* host) { dropHost_ = host; }
    void SetMode(int mode);
    int Mode() const { return mode_; }
    void ClearHighlight() { highlight_ = -1; }
    bool TrackDrop(ControlPane* dragged);
    int HighlightedZone() const { return highlight_; }
    // A zone's rectangle in local coordinates; zones outside 0..5 leave it unchanged.
    void ZoneRect(int zone, Rect& rect) const;

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;

private:
    int mode_ = 0;
    int highlight_ = -1;
    DropHost* dropHost_ = nullptr;
    std::vector<uint8_t> masks_[kZoneCount];
};
