#include "ui/tools/ToolPalette.h"

#include <new>

#include "app/model/TextCatalog.h"
#include "app/model/TextFormat.h"
#include "lookfiles/CustomToolList.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/Divider.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"
#include "ui/tools/UserTools.h"

Rect ToolPalette::ItemRect(int pageWidth, int i, int rowTop) {
    const int left = Margin(pageWidth) + (i % 4) * Pitch(pageWidth) + 4;
    const int top = rowTop + (i / 4) * kRowPitch + 10;
    return {left, top, left + ToolControl::kWidth, top + ToolControl::kHeight};
}

void ToolPalette::SayUnreadable(const std::string& path) {
    if (!unreadableSaid_.insert(path).second) return;
    MainPanel* panel = MainPanel::FromPane(this);
    if (!panel) return;
    const size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string text = FormatText(TextCatalog::Instance(), "err.usertool.read",
                                        "The saved tool \"%s\" could not be read and is left out of the palette.", {name});
    panel->ShowError(WithReason(text.c_str(), CatalogText("err.why.damaged", "The file is damaged, incomplete, or of a kind that cannot be read.")));
}

void ToolPalette::BuildPage(int category) {
    const int width = GetRect().Width();
    int height = 0;
    DeleteAllChildren();
    const int count = CategoryToolCount(category);
    for (int i = 0; i < count; ++i) {
        const Rect r = ItemRect(width, i, 0);
        height = r.top + kRowPitch;
        ToolControl* item = CreateToolControl(this, r, CategoryToolId(category, i));
        if (!item) continue;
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
        const int lastRow = count > 0 ? (count - 1) / 4 : 0;
        AddChild(new Divider(this, {0, lastRow * kRowPitch + 135, width, lastRow * kRowPitch + 136}), true);
        const int rowTop = (lastRow + 1) * kRowPitch;
        for (int k = 0; k < users; ++k) {
            const Rect r = ItemRect(width, k, rowTop);
            std::string unreadable;
            ToolControl* item = LoadUserTool(this, r, category, k, &unreadable);
            if (!item) {
                if (!unreadable.empty()) SayUnreadable(unreadable);
                continue;
            }
            AddChild(item, true);
            item->category = category;
            item->SetRect(r);
            height = r.bottom + 4;
            item->RenderFace(library.GetEntry(category, k));
        }
    }
    const Rect b = GetRect();
    SetRect({b.left, b.top, b.right, b.top + height});
}
