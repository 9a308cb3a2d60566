#pragma once
/// @file
/// The PC speaker and the millisecond delay.

namespace platform {

/// From now on the speaker sounds a square wave of `hz`, until nosound() or another
/// sound(); 0 is silence. The display's speaker output plays it (or keeps it silent).
void sound(unsigned hz);
/// Silences the speaker.
void nosound();

/// Returns after `ms` milliseconds of the steady clock. Meanwhile the display stays served
/// and signals are heard, so a closed window or Ctrl+C still ends the program at once.
void delay(unsigned ms);

}  // namespace platform
