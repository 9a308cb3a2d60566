#pragma once
/// @file
/// A short beep on the speaker.

/// A 1000 Hz tone for 100 milliseconds; returns after it, with the speaker silent.
void beep();
