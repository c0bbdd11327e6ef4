#pragma once
#include "ui/frame/CommandTarget.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {
class Window;
struct WindowEvent;
}  // namespace Platform

namespace AppFrame {

class Application;
class MenuBar;
class View;

// Makes the program's one window; null with a reason when no display or window can be had.
using WindowFactory = std::function<std::unique_ptr<Platform::Window>(const std::string& title, int width, int height,
                                                                      std::string& error)>;

// The top-level window: owns the platform window and the view in it, routes commands, translates
// accelerators and handles the close request.
class FrameWindow : public CommandTarget {
public:
    struct CreateParams {
        std::string title;
        int width = 1280, height = 800;
        int minWidth = 0, minHeight = 0;
        bool maximized = false;  // shown maximised the first time
    };

    FrameWindow();
    ~FrameWindow() override;

    // Makes the window through the factory, then OnCreate; false (with a reason) when either fails.
    bool Create(Application& app, const WindowFactory& factory, std::string& error);
    virtual void PreCreateWindow(CreateParams&) {}
    virtual bool OnCreate() { return true; }
    // Runs before the window goes, while the view still exists.
    virtual void OnDestroy() {}
    // The close request: the default destroys the frame and ends the message loop.
    virtual void OnClose();
    // Destroys the view and the window and asks the application to quit.
    void DestroyWindow();

    void SetView(std::unique_ptr<View> view);
    View* GetActiveView() const { return view_.get(); }
    Platform::Window* Window() const { return window_.get(); }
    Application* App() const { return app_; }
    AcceleratorTable& Accelerators() { return accelerators_; }
    // The menu bar gets every event before the accelerators and the view; it lives in the view's
    // tree, which owns it, so it is handed over (and taken back with null) by whoever made it.
    void SetMenuBar(MenuBar* bar) { menuBar_ = bar; }
    MenuBar* GetMenuBar() const { return menuBar_; }

    // A key that is an accelerator becomes its command; everything else goes to the view. False for
    // a close request.
    bool DispatchEvent(const Platform::WindowEvent& event);
    // View, document, this frame, the application: the first that knows the command takes it.
    bool RouteCommand(uint32_t id, CommandState* state);
    void ShowWindow(bool show);
    const CreateParams& Params() const { return params_; }

private:
    Application* app_ = nullptr;
    CreateParams params_;
    bool shown_ = false;
    std::unique_ptr<Platform::Window> window_;
    std::unique_ptr<View> view_;
    AcceleratorTable accelerators_;
    MenuBar* menuBar_ = nullptr;
};

// The wait cursor over the frame's window while the object lives; the arrow comes back when it
// ends, also when the work under it throws. Nothing without a window.
class WaitCursor {
public:
    explicit WaitCursor(FrameWindow& frame);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Platform::Window* window_;
};

}  // namespace AppFrame
