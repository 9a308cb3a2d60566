#pragma once
// A bound on the way out: once the program has decided to end, library code it calls on the
// way (a display's close, the exit handlers of the libraries it loaded) cannot keep the
// process alive for ever, whatever state a connection or a driver is in.

namespace platform {

// The status the process ends with should the guard have to end it.
void set_end_guard_status(int status);

// From now on the process ends within about 2 s, with that status, unless the guard is held.
void arm_end_guard();

// A step of the program's own that may take its time (writing a file): no limit until the
// guard is armed again, which gives the next steps the whole limit.
void hold_end_guard();

}  // namespace platform
