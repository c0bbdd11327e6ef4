#include "lookfiles/PresetFile.h"

namespace LookPreset {

// Until the Pipeline lands the pixel aspect of a source is 1.0.
double PresetFile::StoredPixelAspect() { return 1.0; }

}  // namespace LookPreset
