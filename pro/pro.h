#pragma once
// The projection library: points, segments, direct pixels and the perspective projector.

#include "pro/pixel.h"
#include "pro/prospettiva.h"
#include "pro/punto.h"
