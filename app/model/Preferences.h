#pragma once
#include <cstdint>

class Pipeline;

// What saving the preferences changes in the running editor: the active main panel's tab strip, the
// look library's sample thumbnails, and the look's Pipeline they set. The application shell provides it.
class PreferenceEffects {
public:
    virtual ~PreferenceEffects() = default;
    virtual void ShowTabStrip(bool show) = 0;
    // Reload the sample image, rebuild every look thumbnail from it and refresh the preset tray.
    virtual void RefreshSampleThumbnails() = 0;
    // The look's Pipeline the render settings act on; null when there is none.
    virtual Pipeline* LookPipeline() = 0;
};

// The editor's preferences: loaded once at start-up, saved with immediate effect by the preferences
// panel.
struct Preferences {
    bool ShowIOTabs = false;   // the I/O tab strip and tools; off: a plain 2.2 gamma stands in for them
    int32_t SampleLook = 0;    // 0 the current frame, otherwise the sample image
    int32_t AutoShowFade = 20;   // look theater transition, tenths of a second
    int32_t AutoShowSpeed = 30;  // look theater hold per look, tenths of a second
    int32_t RenderMethod = 0;  // 0 the graphics card, 1 the processor

    static Preferences& Instance();

    // Fills the record from the settings store. Missing values take the defaults above; the theater
    // times read 0 as their default and stop at 50 (fade) and 100 (speed), negative ones included.
    void Load();
    // Applies each setting that differs from the record (activeMainPanel null: no main panel, so no
    // live effect at all), copies newValues into the record and writes all five values as they are.
    void Save(const Preferences& newValues, PreferenceEffects* activeMainPanel);
};
