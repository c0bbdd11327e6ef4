#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace AppFrame {

// What a menu item or button bound to a command shows: enabled, and checked for on/off commands.
struct CommandState {
    bool enabled = true;
    bool checked = false;
    // Set by an enable rule to replace the item's text from then on.
    std::string text;
};

// A receiver of commands by id. A command goes to the view, then its document, then the frame, then
// the application; the first target whose map holds the id takes it.
class CommandTarget {
public:
    using Handler = std::function<void()>;
    using Updater = std::function<void(CommandState&)>;

    virtual ~CommandTarget() = default;

    // Adds an entry to this target's map; update may be empty (always enabled, unchecked).
    void MapCommand(uint32_t id, Handler handler, Updater update = {});

    // state null: run the command. Otherwise fill in its state. False when this target has no entry.
    virtual bool OnCmdMsg(uint32_t id, CommandState* state);

private:
    struct Entry {
        uint32_t id;
        Handler handler;
        Updater update;
    };
    std::vector<Entry> map_;
};

// Keys that run commands before the view sees them (virtual-key codes and modifiers).
class AcceleratorTable {
public:
    void Add(int virtualKey, bool control, bool shift, bool alt, uint32_t command);
    // The command of the key with exactly these modifiers, or 0.
    uint32_t Translate(int virtualKey, bool control, bool shift, bool alt) const;

private:
    struct Entry {
        int key;
        bool control, shift, alt;
        uint32_t command;
    };
    std::vector<Entry> entries_;
};

}  // namespace AppFrame
