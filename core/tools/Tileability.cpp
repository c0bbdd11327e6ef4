#include "core/tools/Tileability.h"

#include <algorithm>
#include <iterator>

namespace {

// Sorted, for the binary search.
constexpr ToolId kWholeImageTools[] = {'anam', 'ashl', 'chab', 'dflr', 'diff', 'edgs',
                                       'fgrn', 'film', 'star', 'strk', 'tele'};
static_assert(std::is_sorted(std::begin(kWholeImageTools), std::end(kWholeImageTools)));

constexpr ToolId kWholePictureTools[] = {'flip', 'keyr', 'popt', 'test'};
static_assert(std::is_sorted(std::begin(kWholePictureTools), std::end(kWholePictureTools)));

// Tools that keep images for later tools (intermediate, mask 2 reading them).
constexpr ToolId kImageKeepingTools[] = {'intr', 'msk2'};
static_assert(std::is_sorted(std::begin(kImageKeepingTools), std::end(kImageKeepingTools)));

// Whole-image tools that read the image they are given and nothing of the loaded frame.
constexpr ToolId kCurrentImageTools[] = {'diff', 'fgrn'};
static_assert(std::is_sorted(std::begin(kCurrentImageTools), std::end(kCurrentImageTools)));

}  // namespace

bool TileabilityTable(ToolId id) {
    return !std::binary_search(std::begin(kWholeImageTools), std::end(kWholeImageTools), id);
}

bool RendersOnPieces(ToolId id) {
    return TileabilityTable(id) && !std::binary_search(std::begin(kWholePictureTools), std::end(kWholePictureTools), id);
}

bool RendersPointByPoint(ToolId id) {
    return RendersOnPieces(id) && !std::binary_search(std::begin(kImageKeepingTools), std::end(kImageKeepingTools), id);
}

bool ReadsOnlyCurrentImage(ToolId id) {
    return std::binary_search(std::begin(kCurrentImageTools), std::end(kCurrentImageTools), id);
}
