/*
 * Sets up the sample picture's JPEG and TIFF readers and loads the sample. It then wires the look
 * library's hooks for confirmation, messages, saving the current look and translated text, and
 * loads the look and custom tool libraries. Both readers pass SampleFits as the size check and
 * copy the decoded rows into the sample's own image. ReleaseLookLibraries clears only the look
 * library.
 */
#include "app/shell/LookLibraries.h"

#include <cstring>

#include "app/model/Preferences.h"
#include "app/model/TextCatalog.h"
#include "app/shell/AppCommands.h"
#include "app/shell/DUrirudADEdu.h"
#include "app/shell/images/JpegReader.h"
#include "app/shell/images/TiffReader.h"
#include "lookfiles/CustomToolList.h"
#include "lookfiles/PresetList.h"
#include "lookfiles/SampleImage.h"
#include "ui/toolkit/ImageBuffer.h"

namespace {

// The sample is halved down to 120 pixels: a picture larger than this is refused before its pixels
// are allocated.
constexpr uint64_t kLargestSample = 16384ull * 16384ull;

// Multiplies in 64 bits so large sides cannot wrap round 32-bit arithmetic: 16384 x 16384 passes,
// while 16385 x 16384 is refused.
bool SampleFits(uint32_t width, uint32_t height) { return uint64_t{width} * height <= kLargestSample; }

bool CopyOut(const ImageBuffer& picture, SampleImage::Image& target) {
    // An empty decode or a failed allocation gives false, and the reader's lambda returns it.
    if (picture.IsEmpty() || !target.AllocatePixels(picture.Width(), picture.Height(), false)) return false;
    for (int y = 0; y < picture.Height(); ++y)
        std::memcpy(target.Row(y), picture.Row(y), static_cast<size_t>(picture.Width()) * 4);
    return true;
}

}  // namespace

void LoadLookLibraries(const Preferences& preferences) {
    SampleImage& sample = SampleImage::Instance();
    sample.SetReaders(
        [](const std::string& path, SampleImage::Image& target) {
            JpegReader reader;
            reader.SetSizeCheck(SampleFits);
            ImageBuffer picture;
            return reader.ReadFile(path, picture) && CopyOut(picture, target);
        },
        [](const std::string& path, SampleImage::Image& target) {
            ImageBuffer picture;
            return ReadTiffImage(path, picture, false, SampleFits) && CopyOut(picture, target);
        });
    // The flag passed to Load is true only when SampleLook is 0.
    sample.Load(preferences.SampleLook == 0);

    PresetList& library = PresetList::Instance();
    library.SetHooks({[](const std::string& question) { return AskOkCancel(question, "Replace", "Cancel", false); },
                      [](const std::string& message) { ShowMessage(message); },
                      // The library outlives an application: the hook asks for the one running now.
                      [](const XFileSpec& target) {
                          const DUrirudADEdu* app = DUrirudADEdu::Instance();
                          // Only a return of exactly 1 counts as saved; with no application
                          // instance the save reports failure.
                          return app && app->Looks().SaveCurrentLook(target) == 1;
                      },
                      [](const char* key, const char* english) { return std::string(TextCatalog::Instance().Lookup(key, english)); }});
    // The folders are set up before each list is reloaded; the tool list below follows the same
    // order.
    library.InitFolders();
    library.Reload();

    CustomToolList& tools = CustomToolList::Instance();
    tools.InitFolders();
    tools.Reload();
}

// Only the look library is cleared here; the sample and the custom tool list are left as loaded.
void ReleaseLookLibraries() { PresetList::Instance().Clear(); }
