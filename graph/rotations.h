#pragma once
/// @file
/// Turning one pair of plane coordinates about a centre. A positive angle turns the first
/// axis toward the second (clockwise on the screen, whose y axis points down).
///
/// Both results are worked out from the value parameters before either is stored (x1
/// first), so x1 and y1 may be the caller's own x and y: turning in place gives the same.

/// Turns (x, y) about (x0, y0) by `angle` degrees (through grad_rad, so 90 is slightly less
/// than a right angle) into x1, y1.
void rotax(double x, double y, double x0, double y0, double angle, double& x1, double& y1);

/// Turns (x, y) about (x0, y0) with the given cosine and sine, used as they are (not
/// normalised: a pair whose squares sum to s scales the distance by sqrt(s)). Calls no
/// library function.
void rotax_pro(double x, double y, double x0, double y0, double cos_angle, double sin_angle,
               double& x1, double& y1);
