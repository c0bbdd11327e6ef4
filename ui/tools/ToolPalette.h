#pragma once
#include <set>
#include <string>
#include <vector>

#include "ui/toolkit/ControlPane.h"

class EditorServices;
class Pipeline;

// One category's page of the tool tray: the category's tools four to a row, then, below a divider,
// the user tools saved in that category. Every item is an ordinary tool control.
class ToolPalette : public ControlPane {
public:
    static constexpr int kRowPitch = 136;

    // host: the editor whose tools the page shows, pipeline: where they post; its items get both.
    ToolPalette(ControlPane* parent, const Rect& rect, EditorServices* host, Pipeline* pipeline)
        : ControlPane(parent, rect), host_(host), pipeline_(pipeline) {}

    void BuildPage(int category);

    // Page geometry for a page width: the pitch of the four columns and the margin inside each.
    static int Pitch(int pageWidth) { return (pageWidth - 8) / 4; }
    static int Margin(int pageWidth) { return (Pitch(pageWidth) - 100) / 2; }
    // The rectangle of item i of a block of rows starting at rowTop.
    static Rect ItemRect(int pageWidth, int i, int rowTop);

private:
    // Says, once for each file, which saved tools could not be read.
    void SayUnreadable(const std::vector<std::string>& paths);
    EditorServices* const host_;
    Pipeline* const pipeline_;
    std::set<std::string> unreadableSaid_;
};
