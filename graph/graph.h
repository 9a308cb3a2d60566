#pragma once
// The graphics utility library.

#include "graph/grafica.h"
#include "graph/palette.h"
#include "graph/raw_file.h"
