#pragma once
#include "ui/toolkit/ControlPane.h"
#include "ui/toolkit/ImageBuffer.h"

#include <cstdint>

// A bar along one side of a ScrollPane; it reads and writes its parent's scroll state and has no
// value of its own. Horizontal when it is wider than high.
class ScrollBar : public ControlPane {
public:
    enum { kPressed = 2 };

    ScrollBar(ControlPane* parent, const Rect& rect);
    ~ScrollBar() override;

    virtual void SetDefaultColours();
    void SetRange(int total, int visible);

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void MouseUp(WindowContext* context, int x, int y) override;

    bool IsHorizontal() const { return horizontal_; }
    Point TrackStart() const { return trackStart_; }
    Point TrackEnd() const { return trackEnd_; }
    int ThumbLength() const { return thumbLength_; }
    Point ThumbCentre() const;
    Rect ThumbRect(Point centre) const;

private:
    // Scroll position and maximum along the bar; false without a ScrollPane parent.
    bool ParentScroll(int& position, int& maximum) const;
    uint32_t StateColour(const uint32_t colours[3]) const;
    void DrawStretched(const ImageBuffer& image, uint32_t colour, const Rect& target, ImageBuffer& buffer, const Rect& area);

    bool horizontal_;
    Point trackStart_, trackEnd_;
    int thumbLength_ = 30;
    int minimumThumbLength_ = 30;
    int cornerRadius_ = 4;
    Point grabOffset_;
    uint32_t troughColours_[3] = {};  // disabled, normal, pressed
    uint32_t thumbColours_[3] = {};
    ImageBuffer troughImage_;
    ImageBuffer thumbImage_;
};

// Shows part of a larger content pane through a view, with optional bars below and at the right.
// The content's size alone defines the scroll range.
class ScrollPane : public ControlPane {
public:
    // The pane the content lives in; it has the view's size and optionally an opaque background.
    class ViewPane : public ControlPane {
    public:
        ViewPane(ControlPane* parent, const Rect& rect, uint32_t background) : ControlPane(parent, rect), background_(background) {}
        void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
        bool CoversRect(const Rect& rect) const override;

    private:
        uint32_t background_;
    };

    ScrollPane(ControlPane* parent, const Rect& rect, int horizontalBarHeight, int verticalBarWidth, uint32_t viewBackground,
               bool centreContent);
    ~ScrollPane() override;

    virtual void UpdateScrollBars();
    virtual void FitViewPane();
    virtual ControlPane* GetViewPane() const { return view_; }
    virtual ControlPane* ContentPane() const;
    virtual void ContentSize(int& width, int& height) const;
    virtual void ViewRect(Rect& rect) const;
    virtual void ViewBounds(Rect& rect) const { GetBounds(rect); }
    void LayoutChildren() override;

    ControlPane* AddContent(ControlPane* pane);
    void ScrollBy(int dx, int dy);
    void ScrollIntoView(const Rect& contentRect);
    void CentreOn(Point contentPoint);
    void VisibleCentre(Point& point) const;
    void VisibleRect(Rect& rect) const;
    void SetScrollX(int value);
    void SetScrollY(int value);
    void SetViewNeedsUpdate(bool flag) {
        if (view_) view_->SetNeedsUpdate(flag);
    }

    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    int MaxScrollX() const { return maxScrollX_; }
    int MaxScrollY() const { return maxScrollY_; }
    Point ContentOffset() const { return contentOffset_; }
    ScrollBar* HorizontalBar() const { return horizontalBar_; }
    ScrollBar* VerticalBar() const { return verticalBar_; }

private:
    void MoveContent();
    // Stores the clamped position; false when it is unchanged.
    bool StoreScroll(int x, int y);

    ViewPane* view_ = nullptr;
    Point contentOffset_;
    bool centreContent_;
    int horizontalBarHeight_;
    int verticalBarWidth_;
    ScrollBar* horizontalBar_ = nullptr;
    ScrollBar* verticalBar_ = nullptr;
    int scrollX_ = 0, maxScrollX_ = 0, scrollY_ = 0, maxScrollY_ = 0;
};
