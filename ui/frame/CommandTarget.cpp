/*
 * Looks up commands by id in a target's map and keys by exact modifiers in an accelerator table;
 * each search is linear and stops at the first match, so a duplicate id or key never wins over its
 * earlier entry.
 */
#include "ui/frame/CommandTarget.h"

namespace AppFrame {

void CommandTarget::MapCommand(uint32_t id, Handler handler, Updater update) {
    map_.push_back({id, std::move(handler), std::move(update)});
}

bool CommandTarget::OnCmdMsg(uint32_t id, CommandState* state) {
    for (const Entry& e : map_) {
        if (e.id != id) continue;
        if (state) {
            *state = CommandState{};
            if (e.update) e.update(*state);
        } else {
            // A disabled command does nothing even when its key reaches it.
            CommandState now;
            if (e.update) e.update(now);
            if (now.enabled && e.handler) e.handler();
        }
        return true;
    }
    return false;
}

void AcceleratorTable::Add(int virtualKey, bool control, bool shift, bool alt, uint32_t command) {
    entries_.push_back({virtualKey, control, shift, alt, command});
}

uint32_t AcceleratorTable::Translate(int virtualKey, bool control, bool shift, bool alt) const {
    for (const Entry& e : entries_)
        if (e.key == virtualKey && e.control == control && e.shift == shift && e.alt == alt) return e.command;
    // 0 tells the caller no key matched.
    return 0;
}

}  // namespace AppFrame
