#pragma once
/// @file
/// The plane distance of two points.

#include "pro/punto.h"

/// sqrt of the x term plus the y term, in double; the colours play no part.
double distanza(punto2D P1, punto2D P2);
