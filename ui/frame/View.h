#pragma once
#include "ui/frame/CommandTarget.h"

#include <memory>

namespace Platform {
class Window;
struct WindowEvent;
}  // namespace Platform
class TopControlPane;
class WindowHost;

namespace AppFrame {

class Document;
class FrameWindow;

// The client area of a frame: it hosts the root of a widget tree and hands it the window's events
// (through a WindowHost, with its 20-ms timer).
class View : public CommandTarget {
public:
    View();
    ~View() override;

    // Called by the template once the frame's window exists; false fails the opening.
    bool Create(FrameWindow& frame, Document& document);
    virtual bool OnCreate() { return true; }

    // The widget tree's root, or null; owned by the derived view.
    void SetRoot(TopControlPane* root);
    TopControlPane* Root() const;

    // One window event; false for a close request (the frame handles those).
    virtual bool OnWindowEvent(const Platform::WindowEvent& event);
    // Repaints everything (the paint message).
    virtual void OnDraw();

    Document* GetDocument() const { return document_; }
    FrameWindow* Frame() const { return frame_; }
    Platform::Window* Window() const;
    WindowHost* Host() const { return host_.get(); }

private:
    FrameWindow* frame_ = nullptr;
    Document* document_ = nullptr;
    std::unique_ptr<WindowHost> host_;
};

}  // namespace AppFrame
