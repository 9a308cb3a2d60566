#pragma once
/// @file
/// The graphics utility library.

#include "graph/angles.h"
#include "graph/beep.h"
#include "graph/distances.h"
#include "graph/grafica.h"
#include "graph/lung_string.h"
#include "graph/palette.h"
#include "graph/raw_file.h"
#include "graph/rotations.h"
#include "graph/widgets.h"
