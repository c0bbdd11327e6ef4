#pragma once
#include "ui/toolkit/ControlPane.h"

#include <cstdint>

struct BitmapFont;
struct HelpEntry;
class TextPanel;

// The look pane's hover help: a translucent title strip over the wrapped text of the entry of the
// pane under the pointer. A state word replaces the text: linked over disabled over bypassed.
class HelpPanel : public ControlPane, public TitleString {
public:
    enum Flags { kBypassed = 1, kDisabled = 2, kLinked = 4 };

    HelpPanel(ControlPane* parent, const Rect& rect);
    ~HelpPanel() override;

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    virtual void TitleRect(Rect& rect) const;
    virtual void BodyRect(Rect& rect) const;

    // False when the entry and flags are the ones shown already; the caller repaints on true.
    bool SetEntry(const HelpEntry* entry, int flags);

    const HelpEntry* Entry() const { return entry_; }
    int EntryFlags() const { return flags_; }
    TextPanel* SubtitlePanel() const { return subtitle_; }
    TextPanel* BodyPanel() const { return body_; }

private:
    const BitmapFont* titleFont_;
    TextPanel* subtitle_ = nullptr;
    TextPanel* body_ = nullptr;
    const HelpEntry* entry_ = nullptr;
    int flags_ = 0;
};
