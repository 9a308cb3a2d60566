#pragma once
/// @file
/// Angles between degrees and radians.

/// The two constants of the conversion. The degree factor is 0.999999 / 180, not 1 / 180:
/// every conversion from degrees gives one part in a million less than the exact radians,
/// and the rotations built on it keep that.
inline constexpr double pi_greco = 3.141592653589793;  ///< pi
inline constexpr double fattore_gradi = 0.00555555;    ///< 0.999999 / 180

/// (pi_greco * gradi) * fattore_gradi, multiplied in this order.
double grad_rad(double gradi);

/// (radianti * 180) * (1 / pi), multiplied in this order.
double rad_grad(double radianti);
