/*
 * Builds one category's page of the tray. All children are cleared first, then the built-in tools
 * are laid out four to a row, each copying its prototype's face or rendering its own. If the
 * library has user tools for the category, a divider follows and then their rows, which render the
 * stored icon. Files that cannot be read are reported once per path. The page's height is finally
 * set to fit its content.
 */
#include "ui/tools/ToolPalette.h"

#include <new>

#include "app/model/TextCatalog.h"
#include "app/model/TextFormat.h"
#include "lookfiles/CustomToolList.h"
#include "lookfiles/PathNames.h"
#include "ui/panels/EditorServices.h"
#include "ui/toolkit/Divider.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"
#include "ui/tools/UserTools.h"
#include "ui/toolkit/ChildPanes.h"

Rect ToolPalette::ItemRect(int pageWidth, int i, int rowTop) {
    // With a page width of 448, Pitch is 110 and Margin is 5. Item 5 then sits in column 1 of row
    // 1, with left 119 and top at rowTop + 146.
    const int left = Margin(pageWidth) + (i % 4) * Pitch(pageWidth) + 4;
    const int top = rowTop + (i / 4) * kRowPitch + 10;
    return {left, top, left + ToolControl::kWidth, top + ToolControl::kHeight};
}

void ToolPalette::SayUnreadable(const std::vector<std::string>& paths) {
    EditorServices* panel = HostWhileInTree(*this, host_);
    // Returning before any path is recorded means those paths are reported on a later build.
    if (!panel) return;  // said when the page is built in the window
    std::string names;
    for (const std::string& path : paths) {
        // A path already reported is skipped. The names are joined with commas, showing only the
        // last path component.
        if (!unreadableSaid_.insert(path).second) continue;
        names += (names.empty() ? "" : ", ") + LastPathComponent(path);
    }
    if (names.empty()) return;
    // The page is first built while the window is; the message waits for the window.
    const std::string text = FormatText(TextCatalog::Instance(), "err.usertool.read",
                                        "These saved tools could not be read and are left out of the palette: %s.", {names});
    panel->ShowErrorLater(WithReason(text.c_str(), CatalogText("err.why.damagedtools", "Their files are damaged, incomplete, or of a kind that cannot be read.")));
}

void ToolPalette::BuildPage(int category) {
    const int width = GetRect().Width();
    int height = 0;
    DeleteAllChildren();
    const int count = CategoryToolCount(category);
    for (int i = 0; i < count; ++i) {
        const Rect r = ItemRect(width, i, 0);
        // The height tracks the last row's top plus one row pitch.
        height = r.top + kRowPitch;
        ToolControl* item = CreateToolControl(this, r, CategoryToolId(category, i), pipeline_);
        // An id with no control leaves its slot empty, because later items keep their own
        // positions.
        if (!item) continue;
        item->SetHost(host_);
        AddChild(item, true);
        item->category = category;
        item->DeclareParameters();
        item->AdoptPrototypeFace();
        // Without a prototype (none built yet) the item draws its own face.
        if (item->Face().IsEmpty()) item->RenderFace(nullptr);
    }
    const CustomToolList& library = CustomToolList::Instance();
    const int users = library.GetCount(category);
    if (users > 0) {
        // With 9 built-in tools, the last row is 2, the divider lies at y 407, and the user rows
        // start at 408.
        const int lastRow = count > 0 ? (count - 1) / 4 : 0;
        AddChild(NewPane<Divider>(this, Rect{0, lastRow * kRowPitch + 135, width, lastRow * kRowPitch + 136}), true);
        const int rowTop = (lastRow + 1) * kRowPitch;
        std::vector<std::string> unreadable;
        for (int k = 0; k < users; ++k) {
            const Rect r = ItemRect(width, k, rowTop);
            std::string path;
            ToolControl* item = LoadUserTool(this, r, category, k, pipeline_, &path);
            if (!item) {
                // An empty path means there was no file to report.
                if (!path.empty()) unreadable.push_back(path);
                continue;
            }
            item->SetHost(host_);
            AddChild(item, true);
            item->category = category;
            item->SetRect(r);
            // The page ends 4 pixels below the last user tool.
            height = r.bottom + 4;
            item->RenderFace(library.GetEntry(category, k));
        }
        SayUnreadable(unreadable);
    }
    const Rect b = GetRect();
    // A page with no items gets a height of zero.
    SetRect({b.left, b.top, b.right, b.top + height});
}
