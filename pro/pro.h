#pragma once
// The projection library: points, segments, direct pixels, the perspective projector and
// the plot window.

#include "pro/pixel.h"
#include "pro/pro_finestra.h"
#include "pro/prospettiva.h"
#include "pro/punto.h"
