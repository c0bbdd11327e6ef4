#pragma once
#include <cstdint>

// The I/O tools' pictures, 24-bit RGB rows top to bottom: the family icons (0 Video, 1 Panalog,
// 2 Cineon; 80 x 80, null for another family) and the link pictures (70 x 14 large, 60 x 12 small;
// left half the open link, right half the closed one).
const uint8_t* IOArtFamilyIcon(int family);
const uint8_t* IOArtLinkPicture(bool large);
