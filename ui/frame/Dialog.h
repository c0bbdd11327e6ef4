#pragma once
#include "app/model/TextCatalog.h"
#include "ui/toolkit/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ControlPane;
class ImageBuffer;
class TopControlPane;
namespace Platform {
class Window;
}

namespace AppFrame {

class Application;
class DialogBox;

// A dialog drawn with the toolkit inside the program's one window: a captioned box of static texts
// and push buttons. Modal, it takes the window's events until it ends (Enter is the default button,
// Escape and the window's close request cancel); modeless, it stands on top of a pane tree until
// its window is destroyed. Sizes and places are dialog units, as the dialog templates give them.
class Dialog {
public:
    enum Result { kOk = 1, kCancel = 2 };

    Dialog(std::string caption, int widthUnits, int heightUnits);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Controls, before the dialog is shown. Text alignment 0 left, 1 centred.
    void AddText(uint32_t id, const std::string& text, int x, int y, int width, int height, int align);
    void AddButton(uint32_t id, const std::string& text, int x, int y, int width, int height, bool isDefault);

    // Runs the dialog over the application's main window and returns the id of the button that ended
    // it (kOk, kCancel, ...); -1 when there is no window to show it in. The application's idle passes
    // go on meanwhile, so render results and messages keep arriving.
    int DoModal(Application& app);
    // Shows the dialog on top of root's tree, centred; false when it is already shown.
    bool Create(TopControlPane& root);
    void DestroyWindow();
    bool HasWindow() const { return box_ != nullptr; }

    void SetWindowText(const std::string& caption);
    void SetDlgItemText(uint32_t id, const std::string& text);
    const std::string& Caption() const { return caption_; }
    std::string ItemText(uint32_t id) const;

    void EndDialog(int result);
    // Button commands: the default ends the dialog with the button's id.
    virtual void OnCommand(uint32_t id);
    // Enter and Escape.
    void OnOK();
    void OnCancel();

    // Dialog units to pixels (the 8-point dialog font's average character is 6 x 13 pixels).
    static int UnitsToPixelsX(int units) { return units * 3 / 2; }
    static int UnitsToPixelsY(int units) { return units * 13 / 8; }

private:
    friend class DialogBox;
    struct Item {
        uint32_t id;
        bool button;
        std::string text;
        int x, y, width, height, align;
        bool isDefault;
    };
    // The box with its buttons, added on top of parent's children.
    DialogBox* MakeBox(ControlPane& parent, int left, int top);

    std::string caption_;
    int width_, height_;  // pixels of the client area
    std::vector<Item> items_;
    DialogBox* box_ = nullptr;  // owned by the tree it stands in
    TopControlPane* host_ = nullptr;
    bool ended_ = false;
    int result_ = 0;
};

// A modal dialog whose content is a pane tree of its own (the preferences panel): the content's root
// stands in a captioned box centred over the dimmed window and takes the window's events the
// dialog's way (moves only with the button held, keypad keys as characters). What the tree throws
// ends that event only and is reported through the application.
class PaneDialog {
public:
    explicit PaneDialog(std::string caption) : caption_(std::move(caption)) {}
    virtual ~PaneDialog() = default;
    PaneDialog(const PaneDialog&) = delete;
    PaneDialog& operator=(const PaneDialog&) = delete;

    // The content's rectangle is moved to the box's client area; its size stays. Returns the result
    // given to EndDialog, kCancel on the window's close request, -1 without a window.
    int DoModal(Application& app, TopControlPane& content);
    void EndDialog(int result);
    bool Ended() const { return ended_; }
    const std::string& Caption() const { return caption_; }

private:
    std::string caption_;
    bool ended_ = false;
    int result_ = Dialog::kCancel;
};

// The main window as a modal box opens over it: its size and the picture it shows (0 x 0 when it
// cannot be read), with the back buffer made ready for that size. No window: window is null.
struct ModalScene {
    Platform::Window* window = nullptr;
    int width = 0, height = 0;
    std::vector<uint32_t> picture;
    int pictureWidth = 0, pictureHeight = 0;
};
ModalScene TakeModalScene(Application& app);

// A modal dialog's backdrop: the window's picture at half brightness, dark grey where it has none.
void DrawDimmedPicture(ImageBuffer& buffer, const Rect& clip, Point offset, const std::vector<uint32_t>& picture, int width,
                       int height);
// A dialog box's frame: its fill, its caption bar with the caption and its border.
void DrawDialogFrame(ImageBuffer& buffer, const Rect& box, const Rect& area, const std::string& caption);
constexpr int kDialogCaptionHeight = 20;

// The lines a dialog's text stands in, in the selected font: broken at '\r' and '\n' (a "\r\n" pair
// is one break) and wrapped at spaces to width pixels. A word wider than that is broken into lines
// that fit, after a '/' where one fits.
std::vector<std::string> WrapDialogText(const std::string& text, int width);

// A message box with the text (lines broken at '\r' or '\n' and wrapped to the box) and an OK
// button, or OK and Cancel, labelled from the catalogue ("btn.ok", "btn.cancel").
std::unique_ptr<Dialog> MakeMessageBox(const std::string& text, bool okCancel, bool defaultCancel,
                                       const TextCatalog& catalog = TextCatalog::Instance());
// Runs that box; without a window the text goes to the error stream and the answer is OK.
int MessageBox(Application* app, const std::string& text, bool okCancel, bool defaultCancel);

}  // namespace AppFrame
