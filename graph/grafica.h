#pragma once
/// @file
/// Graphics start-up through the built-in 256-colour driver.

#include <cstdint>

/// The driver's detection function: the driver is always there, in mode 0 (320 x 200).
int16_t detectSVGA256();

/// Starts the 320 x 200, 256-colour mode; its outcome is not reported.
void grafica();
