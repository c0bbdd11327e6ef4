#include "app/model/Preferences.h"

#include "app/model/HostMode.h"
#include "app/model/Registry.h"
#include "core/pipeline/Pipeline.h"
#include "core/pipeline/RenderRequest.h"

namespace {

// 0 means never set; stored times above the limit (as unsigned, so negatives too) stop at it.
int32_t TheaterTime(int32_t stored, int32_t fallback, uint32_t limit) {
    if (stored == 0) return fallback;
    return static_cast<uint32_t>(stored) >= limit ? static_cast<int32_t>(limit) : stored;
}

}  // namespace

Preferences& Preferences::Instance() {
    static Preferences preferences;
    return preferences;
}

void Preferences::Load() {
    // The settings file is read once for all of them.
    const RegistryValues stored;
    ShowIOTabs = stored.Dword("ShowIOTabs") == 1;
    SampleLook = stored.Dword("SampleLook");
    AutoShowSpeed = TheaterTime(stored.Dword("AutoShowSpeed"), 30, 100);
    AutoShowFade = TheaterTime(stored.Dword("AutoShowFade"), 20, 50);
    RenderMethod = stored.Dword("RenderMethod");
}

void Preferences::Save(const Preferences& newValues, PreferenceEffects* activeMainPanel) {
    if (activeMainPanel) {
        Pipeline* pipeline = activeMainPanel->LookPipeline();
        if (newValues.ShowIOTabs != ShowIOTabs) {
            ShowIOTabs = newValues.ShowIOTabs;
            // Set before the panel hears of it: what it lays out (the looks' I/O icons) follows the flag.
            if (pipeline) pipeline->ioToolsHidden = !ShowIOTabs;
            activeMainPanel->ShowTabStrip(ShowIOTabs);
            if (pipeline) pipeline->RequestRender(RenderRequest::kChain, RenderRequest::kInteractive);
        }
        if (newValues.SampleLook != SampleLook) {
            SampleLook = newValues.SampleLook;
            activeMainPanel->RefreshSampleThumbnails();
        }
        if (newValues.RenderMethod != RenderMethod) {
            RenderMethod = newValues.RenderMethod;
            if (pipeline) pipeline->SetRenderMethod(RenderMethod, true);
        }
    }
    *this = newValues;
    // A host's editor uses them for its run; the user's settings stay as the user's editor left them.
    if (IsHostMode()) return;
    // As they are: Load's limits apply at the next start.
    WriteRegistryDword("ShowIOTabs", ShowIOTabs ? 1 : 0);
    WriteRegistryDword("SampleLook", SampleLook);
    WriteRegistryDword("AutoShowFade", AutoShowFade);
    WriteRegistryDword("AutoShowSpeed", AutoShowSpeed);
    WriteRegistryDword("RenderMethod", RenderMethod);
}
