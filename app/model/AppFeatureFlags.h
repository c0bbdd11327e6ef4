#pragma once

// Start-up decisions: which optional Look-tab controls are built and which renderers are usable.
struct AppFeatureFlags {
    bool toolsButton = true;   // the "Tools" palette button
    bool graphsToggle = true;  // the "Graphs:" toggle
    bool gpuUsable = true;     // the graphics-card renderer passed the start-up probe
    bool cpuUsable = false;    // the processor has the instruction level the renderer needs

    static AppFeatureFlags& Instance();
};
