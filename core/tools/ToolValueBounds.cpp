#include "core/tools/ToolValueBounds.h"

#include <algorithm>
#include <iterator>

namespace {

// Families of values, each as wide as its maths allows. A tool may hold up to three stop values that
// multiply (warm/cool), times a colour and a percentage, and the product must stay a finite float:
// 2^(3 x 32) x 1e4 x 1e2 is about 1e35.
constexpr ValueRange kStops{-32.0, 32.0};          // exposures and boosts, as powers of two
constexpr ValueRange kPercent{-1e4, 1e4};          // amounts in percent: a hundred full amounts
constexpr ValueRange kColour{-1e4, 1e4};           // colour multipliers and weights (the colour slider ends at 999.9)
constexpr ValueRange kLevel{-1e4, 1e4};            // picture levels: thresholds, clips, points on a curve
constexpr ValueRange kPlace{-1e4, 1e4};            // positions, radii and sizes in percent of the frame: a hundred frames
constexpr ValueRange kDegrees{-1e6, 1e6};          // angles and hue turns
constexpr ValueRange kAny{-1e30, 1e30};            // the rest: finite as a float
// Exponents: a pixel of a few units raised to 1 / 0.02 stays finite in float.
constexpr ValueRange kGamma{0.02, 50.0};
// The colour correctors raise to (gamma space / channel gamma) after decoding by the gamma space.
constexpr ValueRange kGammaSpace{0.0, 10.0};  // the kernels take gamma spaces below 0.1 as 0.1
constexpr ValueRange kChannelGamma{0.1, 1e4};

struct Row {
    ToolId id;
    int first, last;  // indices first..last
    ValueRange range;
};

// Sorted by id, then by first index, for the search below.
constexpr Row kRows[] = {
    {'2stp', 0, 0, kPercent}, {'2stp', 1, 1, kStops},
    // The strength steers the exponent of the lightness: 1 - strength / 10 stays at most 21.
    {'3stp', 0, 0, {-200.0, 1e4}}, {'3stp', 1, 1, kStops},
    {'3wcc', 0, 2, kLevel}, {'3wcc', 3, 3, kPercent}, {'3wcc', 4, 12, kColour},
    {'anam', 0, 0, kPlace}, {'anam', 1, 2, kLevel}, {'anam', 3, 3, kStops}, {'anam', 5, 5, kStops},
    {'anam', 6, 8, kColour},
    {'ascs', 0, 0, kPercent}, {'ascs', 1, 3, kColour},
    {'ashl', 0, 0, kPercent},
    {'blby', 0, 0, kPercent}, {'blby', 1, 1, kStops},
    {'ccon', 0, 0, kLevel}, {'ccon', 1, 1, kStops}, {'ccon', 2, 4, kColour},
    {'cdl1', 0, 0, kGammaSpace}, {'cdl1', 1, 1, kPercent}, {'cdl1', 2, 2, kStops}, {'cdl1', 3, 11, kColour},
    // Log gammas below 0.1 make ten to the power of a code value's hundreds.
    {'cini', 0, 2, {0.2, 50.0}}, {'cini', 3, 3, {-1023.0, 2046.0}}, {'cini', 4, 4, kLevel},
    {'cini', 5, 5, kStops},
    {'cino', 4, 6, {0.2, 50.0}}, {'cino', 7, 7, {-1023.0, 2046.0}}, {'cino', 8, 8, kLevel},
    {'cont', 0, 0, {-100.0, 100.0}}, {'cont', 1, 1, kLevel}, {'cont', 2, 2, kStops},
    {'crev', 0, 0, kPercent}, {'crev', 1, 1, kStops},
    {'dens', 0, 0, kLevel}, {'dens', 1, 1, kStops},
    {'dflr', 0, 0, kPlace}, {'dflr', 1, 1, kPercent}, {'dflr', 2, 2, kStops},
    {'dif2', 0, 0, kPlace}, {'dif2', 1, 3, kPercent}, {'dif2', 4, 4, kStops}, {'dif2', 5, 7, kColour},
    // The glow is raised to 1 + highlights-only and the result to 1 + |bias|: amounts and colours of ten
    // full panels keep both powers finite.
    {'diff', 0, 0, kPlace}, {'diff', 1, 2, {-1e3, 1e3}}, {'diff', 3, 3, {0.0, 400.0}}, {'diff', 4, 4, {-5.0, 4.0}},
    {'diff', 5, 5, kStops}, {'diff', 6, 8, {-1e3, 1e3}},
    {'dsat', 0, 2, kPercent}, {'dsat', 3, 5, kLevel}, {'dsat', 6, 6, kStops}, {'dsat', 7, 9, kColour},
    {'edgs', 0, 0, kPlace}, {'edgs', 2, 5, kPlace},
    {'expo', 0, 0, kStops},
    {'fgrn', 1, 2, kPercent}, {'fgrn', 3, 3, kLevel}, {'fgrn', 4, 4, kPercent}, {'fgrn', 5, 5, kLevel},
    {'fgrn', 6, 8, kPercent}, {'fgrn', 9, 11, kColour},
    {'fill', 0, 0, kPercent}, {'fill', 1, 1, kStops}, {'fill', 2, 4, kColour},
    {'film', 0, 0, kPlace}, {'film', 2, 6, kPlace},
    {'flex', 0, 1, kStops}, {'flex', 2, 4, kColour},
    {'fltr', 0, 2, kColour}, {'fltr', 3, 3, kStops},
    {'grad', 0, 4, kPlace}, {'grad', 5, 5, kPercent}, {'grad', 6, 6, kStops}, {'grad', 7, 9, kColour},
    {'grex', 0, 0, kStops}, {'grex', 1, 5, kPlace}, {'grex', 6, 6, kPercent}, {'grex', 7, 9, kColour},
    {'hrcv', 0, 0, kPercent},
    {'huer', 0, 0, kDegrees},
    {'inga', 0, 0, kGamma},
    {'keyr', 0, 14, kPercent}, {'keyr', 16, 17, kLevel}, {'keyr', 18, 18, kPlace},
    // The soft gamma raises lift and gain's result to 1 / gamma, then to the gamma space.
    {'lgg2', 0, 0, kGammaSpace}, {'lgg2', 1, 1, kPercent}, {'lgg2', 2, 2, kStops}, {'lgg2', 3, 5, {-100.0, 100.0}},
    {'lgg2', 6, 8, {0.25, 1e4}}, {'lgg2', 9, 11, {-1e3, 1e3}},
    {'lggn', 0, 0, kGammaSpace}, {'lggn', 1, 1, kPercent}, {'lggn', 2, 2, kStops}, {'lggn', 3, 5, kColour},
    {'lggn', 6, 8, kChannelGamma}, {'lggn', 9, 11, kColour},
    // The colour offsets a level raised to 1 / gamma, and the sum is raised to the gamma (at most 10) and
    // exposed by up to 32 stops: offsets past about 780 overflow a float.
    {'lift', 0, 0, {0.0, 10.0}}, {'lift', 1, 1, kStops}, {'lift', 2, 4, {-100.0, 100.0}},
    {'mask', 3, 8, kPlace}, {'mask', 9, 9, kPercent},
    {'mono', 0, 2, kColour},
    {'msk2', 3, 6, kPlace}, {'msk2', 7, 7, kDegrees}, {'msk2', 8, 8, kPlace}, {'msk2', 9, 9, kPercent},
    {'nbby', 0, 0, kPercent}, {'nbby', 1, 1, kStops},
    {'oggn', 0, 0, kGammaSpace}, {'oggn', 1, 1, kPercent}, {'oggn', 2, 2, kStops}, {'oggn', 3, 5, kColour},
    {'oggn', 6, 8, kChannelGamma}, {'oggn', 9, 11, kColour},
    {'ouga', 0, 0, kGamma},
    {'pani', 1, 1, kStops},
    {'pola', 0, 1, kPercent}, {'pola', 2, 2, kStops},
    {'popt', 0, 1, kPercent},
    // The keyer's and the two masks' values, as 'keyr' and 'msk2' bound them.
    {'powk', 2, 16, kPercent}, {'powk', 18, 19, kLevel}, {'powk', 20, 20, kPlace},
    {'powk', 31, 34, kPlace}, {'powk', 35, 35, kDegrees}, {'powk', 36, 36, kPlace}, {'powk', 37, 37, kPercent},
    {'powk', 45, 48, kPlace}, {'powk', 49, 49, kDegrees}, {'powk', 50, 50, kPlace}, {'powk', 51, 51, kPercent},
    {'rhsl', 0, 0, kDegrees}, {'rhsl', 1, 26, kPercent},
    {'satu', 0, 0, kPercent}, {'satu', 1, 1, kStops}, {'satu', 2, 4, kColour},
    {'shfl', 0, 0, kPercent}, {'shfl', 1, 3, kColour},
    {'shol', 0, 1, kLevel}, {'shol', 2, 2, kPercent},
    {'spex', 0, 0, kStops}, {'spex', 1, 5, kPlace}, {'spex', 6, 6, kPercent}, {'spex', 7, 9, kColour},
    {'spfi', 0, 0, kPercent}, {'spfi', 1, 1, kStops}, {'spfi', 2, 6, kPlace}, {'spfi', 7, 7, kPercent},
    {'spfi', 8, 10, kColour},
    {'ssfl', 0, 0, kPercent}, {'ssfl', 1, 5, kPlace}, {'ssfl', 6, 6, kPercent}, {'ssfl', 7, 9, kColour},
    {'star', 0, 0, kPlace}, {'star', 1, 2, kLevel}, {'star', 3, 3, kStops}, {'star', 4, 4, kDegrees},
    {'star', 5, 7, kColour},
    // The falloff is an exponent of 1 + falloff.
    {'strk', 0, 0, kPlace}, {'strk', 1, 1, kStops}, {'strk', 2, 2, {-100.0, 30.0}},
    {'tele', 0, 0, kPlace}, {'tele', 1, 1, kPercent}, {'tele', 2, 2, kStops},
    {'test', 0, 0, kPlace},
    // The highlight roll-on's exponential grows with the square of the amount.
    // The highlight roll-on is an exponential of the decoded level: gamma, black stretch and roll-on
    // are kept where the level before it stays a few units.
    {'vidi', 0, 0, {0.02, 5.0}}, {'vidi', 3, 4, {-1.0, 1.0}}, {'vidi', 5, 5, {-100.0, 100.0}},
    {'vidi', 6, 6, kLevel}, {'vidi', 7, 7, {-1e4, 1.0}},
    {'vidi', 8, 8, kStops}, {'vidi', 10, 12, kColour},
    {'vido', 7, 7, kGamma}, {'vido', 10, 11, kLevel}, {'vido', 12, 12, kLevel}, {'vido', 13, 15, kColour},
    {'vidp', 7, 7, kGamma}, {'vidp', 10, 11, kLevel}, {'vidp', 12, 12, kLevel}, {'vidp', 13, 15, kColour},
    {'vign', 0, 4, kPlace}, {'vign', 5, 5, kPercent}, {'vign', 6, 6, kStops}, {'vign', 7, 9, kColour},
    {'wmcl', 0, 2, kStops},
};

constexpr bool Before(const Row& row, ToolId id) { return row.id < id; }
static_assert(std::is_sorted(std::begin(kRows), std::end(kRows),
                             [](const Row& a, const Row& b) { return a.id < b.id || (a.id == b.id && a.last < b.first); }));

}  // namespace

ValueRange ToolValueRange(ToolId id, int index) {
    for (auto row = std::lower_bound(std::begin(kRows), std::end(kRows), id, Before); row != std::end(kRows) && row->id == id;
         ++row)
        if (index >= row->first && index <= row->last) return row->range;
    return kAny;
}

double BoundToolValue(ToolId id, int index, double v) {
    const ValueRange r = ToolValueRange(id, index);
    return v < r.low ? r.low : (v > r.high ? r.high : v);
}
