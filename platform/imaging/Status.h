#pragma once

namespace Imaging {

// Results of the imaging calls that can refuse their arguments; nothing is written on an error.
enum Status : int {
    kOk = 0,
    kSizeError = -1,   // empty area or negative mask
    kAnchorError = -2, // anchor outside the mask
    kMemoryError = -3,
    kCoeffError = -4,  // a transform that cannot be inverted or is not finite
};

}  // namespace Imaging
