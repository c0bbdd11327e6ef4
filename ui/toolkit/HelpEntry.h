#pragma once

// A help record of three constant texts; the subtitle is always null. Entries live in static tables.
struct HelpEntry {
    const char* title;
    const char* subtitle;
    const char* body;
};
