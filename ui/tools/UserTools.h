#pragma once
#include <string>
#include "lookfiles/CustomToolFile.h"
#include "ui/toolkit/TextEditor.h"

class Pipeline;
class ToolControl;

// The name field of a tool in the chain: opened over the name strip by a double click, it saves the
// tool as a user tool when it loses the focus after a typed character and Enter.
class UserToolNameEditor : public TextEditor {
public:
    UserToolNameEditor(ControlPane* parent, const Rect& rect);

    // Letters and digits, the space, "." and "_".
    static bool AcceptsChar(int key);
    bool AcceptsKey(int key) const override { return AcceptsChar(key); }
    void FocusGained() override;
    void FocusLost(bool commit) override;
    bool KeyDown(WindowContext* context, int key, const ModifierKeys& keys) override;
    bool KeyUp(WindowContext* context, int key, const ModifierKeys& keys) override;

    bool nameTyped = false;
    bool confirmed = false;
};

// The file's record of a tool control, and a new control of the file's kind with its values and name,
// posting to pipeline.
CustomToolFile::Tool UserToolRecord(const ToolControl& control);
ToolControl* MakeUserToolControl(ControlPane* parent, const Rect& rect, const CustomToolFile::Tool& record, Pipeline* pipeline);
// The palette's user tool k of the category, read from its file; null when it cannot be read, with
// the file's path in unreadable when the file is there but damaged.
ToolControl* LoadUserTool(ControlPane* parent, const Rect& rect, int category, int k, Pipeline* pipeline,
                          std::string* unreadable = nullptr);
