/*
 * Wraps text by width into owned lines, sets the panel's height to fit them, and draws them top to
 * bottom. The text is split into tokens: each whitespace character alone, or a run of other
 * characters. A token that would overflow the available width starts a new line.
 */
#include "ui/toolkit/TextPanel.h"

#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PaneDrawing.h"

#include <algorithm>

namespace {
bool IsBreak(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
}  // namespace

TextPanel::TextPanel(ControlPane* parent, const Rect& rect, const BitmapFont* font, const uint32_t* colours)
    : ControlPane(parent, rect), font_(font ? font : GetFont10_13()) {
    // Draw reads only entries 2 and 3, or 6 and 7 in state 2. The panel starts disabled.
    static constexpr uint32_t kDefaults[10] = {ColorGray153, ColorBlack, ColorGray179, ColorBlack, 0,
                                               0,            ColorBlack, ColorGold,    ColorBlack, ColorWhite};
    std::copy_n(colours ? colours : kDefaults, 10, colours_);
    SetState(kDisabled);
}

TextPanel::~TextPanel() = default;

int TextPanel::WrapText(const char* text, bool append) {
    // Appending keeps the old lines, but the appended text still starts on a new line, since
    // newLineNeeded starts true.
    if (!append) lines_.clear();
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(font_);
    const Rect r = GetRect();
    const int available = r.Width() - leftMargin_ - rightMargin_;
    int lineWidth = 0;
    bool newLineNeeded = true;
    const auto startLine = [&] {
        newLineNeeded = false;
        lines_.push_back(std::make_unique<std::string>());
    };
    wrapPosition_ = text;
    while (wrapPosition_ && *wrapPosition_) {
        const char* start = wrapPosition_;
        if (IsBreak(*wrapPosition_))
            ++wrapPosition_;
        else
            while (*wrapPosition_ && !IsBreak(*wrapPosition_)) ++wrapPosition_;
        const std::string token(start, wrapPosition_);
        bool dropped = false;
        // Each carriage return or newline starts a line and is stored at its start, so "\r\n"
        // yields two new lines.
        if (token == "\n" || token == "\r") {
            lineWidth = 0;
            startLine();
        } else {
            const int w = labeler.TextWidth(token);
            // The token must fit strictly; the first token that fits creates the first line
            // lazily.
            if (lineWidth + w < available) {
                lineWidth += w;
                if (newLineNeeded) startLine();
            } else if (token == " ") {
                // A space that does not fit ends the line and is dropped.
                lineWidth = 0;
                startLine();
                dropped = true;
            } else {
                // A word wider than the available width still goes alone onto a new line,
                // unbroken.
                lineWidth = w;
                startLine();
            }
        }
        if (!dropped) lines_.back()->append(token);
    }
    wrapPosition_ = nullptr;
    const int step = labeler.LineHeight() + lineSpacing_;
    // The height is lines times step; 3 lines of height 13 with spacing 2 give 45. topMargin_ is
    // not included.
    SetRect({r.left, r.top, r.right, r.top + LineCount() * step});
    return step;
}

void TextPanel::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect area = ClipInBuffer(clip, offset);
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const bool highlighted = State() == 2;
    const uint32_t text = colours_[highlighted ? 6 : 2], background = colours_[highlighted ? 7 : 3];
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(font_);
    const int step = labeler.LineHeight() + lineSpacing_;
    int y = b.top + topMargin_;
    for (const auto& line : lines_) {
        // Lines are drawn as stored, including their tabs and line-break characters.
        labeler.DrawTextAt(buffer, *line, b.left + leftMargin_, y, false, text, background, true, &area, 256);
        y += step;
    }
}
