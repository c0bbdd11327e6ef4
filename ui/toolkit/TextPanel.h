#pragma once
#include "ui/toolkit/BitmapFont.h"
#include "ui/toolkit/ControlPane.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A block of text word-wrapped to the panel's width, one line of the font after another. It takes no
// input: it is disabled from the start, so presses pass to the pane behind.
class TextPanel : public ControlPane {
public:
    TextPanel(ControlPane* parent, const Rect& rect, const BitmapFont* font, const uint32_t* colours);
    ~TextPanel() override;

    // Breaks text into lines that fit (after the present ones when append), sets the panel's height
    // to theirs and returns the line step. Words are never split.
    int WrapText(const char* text, bool append);
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;

    int LineCount() const { return static_cast<int>(lines_.size()); }
    const std::string& Line(int index) const { return *lines_[static_cast<size_t>(index)]; }

private:
    const char* wrapPosition_ = nullptr;
    int lineSpacing_ = 1;
    int leftMargin_ = 0;
    int rightMargin_ = 0;
    int topMargin_ = 0;
    const BitmapFont* font_;
    uint32_t colours_[10];
    std::vector<std::unique_ptr<std::string>> lines_;
};
