#pragma once
#include "ui/toolkit/AlphaMask.h"

#include <cstdint>

// The trash can's picture: a figure tossing an object into a waste bin, 35 x 44 coverage values.
const AlphaMask& TrashCanMask();
