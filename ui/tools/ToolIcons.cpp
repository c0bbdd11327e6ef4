/*
 * Maps tool kinds to their face art through a table searched linearly, where several kinds share
 * one picture. An id not in the table gets null bits. Only the three corrector kinds get a second
 * image, and only 'anam' and 'star' get a preview gain above 1.
 */
#include "ui/tools/ToolIcons.h"

#include "ui/tools/art/ToolArt.h"

namespace {
using ToolArt::Icon;

struct IconOf {
    ToolId id;
    Icon icon;
};
// Each id is listed once. Ids not listed here, such as 'expo', get no icon bits from this table.
constexpr IconOf kIcons[] = {
    {'shol', Icon::kShoulder},         {'ashl', Icon::kShoulder},      {'anam', Icon::kFlare},
    {'star', Icon::kFlare},            {'satu', Icon::kSaturation},    {'2stp', Icon::kSaturation},
    {'lggn', Icon::kLiftGammaGain},    {'oggn', Icon::kLiftGammaGain}, {'fill', Icon::kFillLight},
    {'shfl', Icon::kFillLight},        {'spfi', Icon::kFillLight},     {'ssfl', Icon::kFillLight},
    {'tele', Icon::kTelecineNet},      {'pola', Icon::kSkyFilter},     {'mono', Icon::kBlackWhite},
    {'flex', Icon::kLightflex},        {'crev', Icon::kColorReversal}, {'strk', Icon::kShutterStreak},
    {'lift', Icon::kCrush},            {'dflr', Icon::kDeflare},       {'3wcc', Icon::kThreeWay},
    {'3stp', Icon::kThreeStrip},       {'wmcl', Icon::kWarmCool},      {'dsat', Icon::kRangedSaturation},
    {'fgrn', Icon::kFilmGrain},        {'test', Icon::kGeneric},       {'mask', Icon::kGeneric},
    {'msk2', Icon::kGeneric},          {'rhsl', Icon::kGeneric},       {'huer', Icon::kGeneric},
    {'keyr', Icon::kGeneric},          {'intr', Icon::kGeneric},       {'curv', Icon::kGeneric},
    {'cont', Icon::kContrast},         {'ccon', Icon::kContrast},      {'blby', Icon::kBleachBypass},
    {'nbby', Icon::kBleachBypass},     {'fltr', Icon::kColorFilter},   {'diff', Icon::kDiffusion},
    {'dif2', Icon::kDiffusion},        {'chab', Icon::kChromaticAberration},
};
}  // namespace

const uint8_t* ToolIconBitsFor(ToolId id) {
    for (const IconOf& entry : kIcons)
        if (entry.id == id) return ToolArt::IconBits(entry.icon);
    return nullptr;
}

const Int8PixelARGB* ToolSecondIconFor(ToolId id) {
    // Returns the shared corrector image for 'lggn', 'oggn' and '3wcc', and null for every other
    // kind.
    return id == 'lggn' || id == 'oggn' || id == '3wcc' ? ToolArt::CorrectorSecondImage() : nullptr;
}

// The flare tools' previews are rendered brighter, so their light shows on the small icon.
double ToolPreviewScaleFor(ToolId id) { return id == 'anam' || id == 'star' ? 4.0 : 1.0; }
