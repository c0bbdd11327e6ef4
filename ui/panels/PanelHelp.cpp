/*
 * Builds the help entries for the panel topics, each title and body fetched from the text
 * catalogue by key, with the English text from kSources handed to each lookup. kSources lists its
 * rows in the order of the PanelHelpTopic enum, so a topic's integer value indexes both kSources
 * and the finished table. PanelHelp keeps the table in a function-local static, so all lookups run
 * on the first call and later calls only index the stored entries. A topic value outside the
 * enum's range gets null instead of an entry.
 */
#include "ui/panels/PanelHelp.h"

#include "app/model/TextCatalog.h"

#include <array>

namespace {

// One row of the built-in text table. The pointers refer to string literals, so the whole table
// can be a constexpr array that needs no construction at run time.
struct Source {
    const char* key;  // the title's key; the body's is key + ".body"
    // English title, passed to the lookup of key.
    const char* title;
    // English body text, passed to the lookup of the derived body key.
    const char* body;
};

// The English texts; the catalogue holds them and their German forms under the same keys.
constexpr Source kSources[kPanelHelpCount] = {
    {"help.zoom", "Zoom", "Scrub the percentage value to zoom the image or enter a specific value. The , and . keys and the mouse wheel over the image zoom in 10% steps. Double-click the word Zoom to fit the image to the screen."},
    {"help.chain", "Tool Chain", "The Tool Chain is the heart of Tintara. It is laid out like a camera, from the subject to post-production, with one section for each stage. Tools come from the drawer at the right edge, preset Dovuz likewise. Tools process from left to right."},
    {"help.toolswitch", "Tool On/Off Switch", "Each Tool in the Chain has an On/Off switch that allows you to toggle its effect on and off. A switched-off tool leaves the image alone, and its state is saved with the look or session."},
    {"help.bypass", "View Look/Original", "Clicking the View Look button changes the Preview area to show the Original image. Enable the button to show the final look."},
    {"help.reset", "Reset Button", "Resets all parameters in this group to their default values."},
    {"help.picker", "Color Picker", "The Color Picker allows you to select a color using either R, G and B sliders, or the Hue/Saturation wheel in conjunction with the Luminance slider. The swatch shows you the result."},
    {"help.pickerhdr", "Color Picker (HDR)", "The Color Picker allows you to select a color using either R, G and B sliders, or the Hue/Saturation wheel in conjunction with the Luminance slider. The swatch shows the result, and values above 1.0 are allowed. The vignette around the swatch shows the colours the display cannot."},
    {"help.graphs", "Graphs", "Click on the On or Off box to toggle RGB Parade graph display/Slice graph on or off."},
    {"help.help", "Help", "Click on the On or Off box to toggle the Help display on or off. While it is on, resting the pointer on an item shows its help in the lower left corner."},
    {"help.red", "Red", "Displays the amount of red color information at the cursor\xE2\x80\x99s current location in floating point units from 0.000 to 100.000. Values over 1.000 are overbright and are clamped on output."},
    {"help.green", "Green", "Displays the amount of green color information at the cursor\xE2\x80\x99s current location in floating point units from 0.000 to 100.000. Values over 1.000 are overbright and are clamped on output."},
    {"help.blue", "Blue", "Displays the amount of blue color information at the cursor\xE2\x80\x99s current location in floating point units from 0.000 to 100.000. Values over 1.000 are overbright and are clamped on output."},
    {"help.parade", "RGB Parade", "Displays a graph showing the amount of Red, Green, and Blue in an image where the brightness of an average of a number of columns is shown as values from top to bottom in the graph. Drag the yellow triangle to change the vertical scale and see overbright values."},
    {"help.slice", "Slice Graph", "Displays Red, Green, and Blue values of a single row of pixels as designated by the yellow arrow in the Preview area. Drag the triangle beside the preview to pick the row; the triangle in the graph sets the vertical scale."},
    {"help.trash", "Remove Tool", "Drag and drop a tool from any Tool Chain category to the right area above the trash can icon and release to remove the Tool effect from your Look. Delete or Backspace removes the selected tool as well."},
    {"help.preview", "Preview", "The preview area shows a square-pixel version of the current imported image or frame passed from a host application. The mouse wheel zooms out and in. Only one frame is shown."},
    {"help.strength", "Strength", "Controls the density of the applied look. At 100%, the default, the look applies fully; lower values mix in the unprocessed image, and 0% shows the source."},
    {"help.dovuz", "Dovuz", "Mouse over the vertical Dovuz tab to toggle the Dovuz Flintbay, where you can select a new Look preset. Clicking a preset replaces the tools in the chain."},
    {"help.sampleview", "Sample View", "Shows available Dovuz applied to a sample image with a label under each. Click on a Look to apply it to your image."},
    {"help.chainview", "Chain View", "Displays each available Look as a chain of its individual components. Click on a Look to apply it to your image."},
    {"help.lookname", "Current Look Preset", "The name of the current preset Look is shown here."},
    {"help.tool", "Tool", "TBD"},
    {"help.tools", "Tools", "Mouse over the vertical Tools tab to display the individual Tools, and then move outside the Flintbay area to hide it again. Resting on a tool describes it. The tools are sorted into the five camera sections Subject, Matte, Lens, Camera and Post."},
    {"help.subject", "Subject", "The Subject area tools are those that alter the image before being processed in the virtual camera. They include lighting tools such as exposure, fill and contrast, curves and three-way colour correction."},
    {"help.matte", "Matte", "The Matte area offers tools that mimic filters that would fit in a real-world matte box, including diffusion, color, and star filters."},
    {"help.lens", "Lens", "The Lens area offers tools that alter the virtual lens of the camera, including vignettes, anamorphic flares, and edge softness."},
    {"help.camera", "Camera", "The Camera area offers tools that affect the virtual recording of the image and tools that mimic film stocks, shutter control, and film processes, including 2 Strip, 3 Strip, color reversal, film grain and more."},
    {"help.post", "Post", "The Post area is the final development stage for your Look. It holds the standard correction tools: exposure, contrast, saturation, curves and colour balance."},
    {"help.expcomp", "Exposure Compensation", "A standard parameter found in many Tools, Exposure Compensation allows you to add or subtract light after the Tool's effect. The value is in stops: 1.0 doubles the light. A later tool can undo it."},
    {"help.contrast", "Contrast", "Adjusts the contrast of the image in a way that makes bright values brighter but never crushes black. Larger values give more contrast; -1.0 is the inverse of +1.0."},
    {"help.pivot", "Pivot", "Defines the value in the image that will remain unchanged. Values below the pivot get darker and values above it brighter as contrast rises; the default 0.18 is middle grey."},
    {"help.gamma", "Gamma", "Controls the gamma-space of the crushing operation. At 1.0 it is harsh; above 1.0 it is more gradual."},
    {"help.theater", "Look Theater", "The Dovuz Theater allows you to preview different Dovuz on your own image in a slide show fashion. It plays all Dovuz or one category. Space pauses and resumes, Enter applies the current look; the timings are set in the preferences."},
    {"help.theatermenu", "Look Theater Category", "Click to toggle between All Dovuz, Basic Dovuz, Custom Dovuz and any other categories in the Dovuz library."},
    {"help.theaterview", "Look Theater View", "Click to view each available Look for a few seconds at a time as a slideshow. The view and transition times are set in the preferences."},
    {"help.default", "Help", "Move the cursor over an item to view information about it."},
};

// Holds the finished entries, filled in one pass by the constructor. Its only instance is the
// static inside PanelHelp, so the catalogue is consulted once per run, on the first request for
// any topic.
struct Table {
    // Indexed by the integer value of PanelHelpTopic, the same index as kSources. The enum,
    // kPanelHelpCount and kSources must therefore list the topics in one order. Adding a topic
    // means adding it to the enum, raising the count and adding its row at the matching place.
    std::array<HelpEntry, kPanelHelpCount> entries;
    Table() {
        // The catalogue singleton is fetched once for the whole loop. All lookups happen here,
        // against the catalogue as it stands at that moment.
        const TextCatalog& catalog = TextCatalog::Instance();
        for (int i = 0; i < kPanelHelpCount; ++i) {
            const Source& s = kSources[i];
            // Body keys are derived, not listed: "help.zoom" becomes "help.zoom.body". The string
            // lives until the end of the iteration, so its c_str() stays valid through the Lookup
            // call on the next line.
            const std::string bodyKey = std::string(s.key) + ".body";
            // Each entry gets the looked-up title, a null second field and the looked-up body. i
            // is never negative here, so the cast to std::array's index type is exact.
            entries[static_cast<size_t>(i)] = {catalog.Lookup(s.key, s.title), nullptr, catalog.Lookup(bodyKey.c_str(), s.body)};
        }
    }
};

}  // namespace

// Maps a topic to its entry by the topic's enum value. The preset tray, for one, passes the result
// straight to a tab as its help.
const HelpEntry* PanelHelp(PanelHelpTopic topic) {
    // Built on the first call. Since C++11, the initialisation of a function-local static runs
    // exactly once, even when two threads make the first call together.
    static const Table table;
    // The enum's integer value is the row index: Zoom is 0 and Default is 35.
    const int index = static_cast<int>(topic);
    // Both ends are checked because any int can be cast to a PanelHelpTopic. Values such as -1 or
    // 36 yield nullptr, so a caller must allow for a null entry.
    return index >= 0 && index < kPanelHelpCount ? &table.entries[static_cast<size_t>(index)] : nullptr;
}
