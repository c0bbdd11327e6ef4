#pragma once
#include "ui/toolkit/AlphaMask.h"

#include <cstdint>

// The chain view's section pictures, drawn above the label bands: Subject 18 x 32, the camera rig
// 56 x 36 that Matte, Lens and Camera share, each of those three's own part of it at the same size,
// and Post 30 x 28.
enum class ChainSection { kSubject, kRig, kMatte, kLens, kCamera, kPost };

const AlphaMask& ChainSectionMask(ChainSection section);
