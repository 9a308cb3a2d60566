#pragma once
/// @file
/// Distances of two points in the plane and in space.

/// The plane distance of (x1, y1) and (x2, y2), worked out in double so that no square
/// overflows; the result is the nearest float (an infinity past the float range).
float distanza(float x1, float y1, float x2, float y2);

/// The space distance of (x1, y1, h1) and (x2, y2, h2): x term, then y, then h.
double distanza_3D(double x1, double y1, double h1, double x2, double y2, double h2);
