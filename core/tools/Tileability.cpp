#include "core/tools/Tileability.h"

#include <algorithm>
#include <iterator>

namespace {

// Sorted, for the binary search.
constexpr ToolId kWholeImageTools[] = {'anam', 'ashl', 'chab', 'dflr', 'diff', 'edgs',
                                       'fgrn', 'film', 'star', 'strk', 'tele'};
static_assert(std::is_sorted(std::begin(kWholeImageTools), std::end(kWholeImageTools)));

constexpr ToolId kNotPointTools[] = {'flip', 'intr', 'keyr', 'msk2', 'popt', 'test'};
static_assert(std::is_sorted(std::begin(kNotPointTools), std::end(kNotPointTools)));

}  // namespace

bool TileabilityTable(ToolId id) {
    return !std::binary_search(std::begin(kWholeImageTools), std::end(kWholeImageTools), id);
}

bool RendersPointByPoint(ToolId id) {
    return TileabilityTable(id) && !std::binary_search(std::begin(kNotPointTools), std::end(kNotPointTools), id);
}
