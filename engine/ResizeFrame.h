#pragma once
#include "core/imaging/BufferDesc.h"

// Scales the whole source frame into the destination frame of the same format. A factor of 0 is
// taken from the sizes (destination over source); both factors below 1 average the source area of
// each destination pixel, otherwise the frame is interpolated linearly. Different formats, half-float
// formats and descriptors that cannot hold their frames leave the destination untouched.
void ResizeFrame(const BufferDesc& source, const BufferDesc& destination, double xFactor, double yFactor);
