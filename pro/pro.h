#pragma once
/// @file
/// The projection library: points and their rotations, segments, direct pixels, the
/// perspective projector, the plot window and the plane distance.

#include "pro/distance.h"
#include "pro/pixel.h"
#include "pro/pro_finestra.h"
#include "pro/prospettiva.h"
#include "pro/punto.h"
