#pragma once
// Messages on standard error while the picture is on the terminal would land in the middle
// of it and vanish with the alternate screen. They are held in a temporary file instead and
// written to the terminal once the normal screen is back.

namespace platform::terminal {

// From now on standard error goes to a temporary file, if it is the terminal.
void hold_stderr();

// Standard error back on the terminal, with what was held written out. Async-signal-safe.
// With `wait_ms` at 0 or more, the terminal is waited for that long at most, and what it
// does not take by then is dropped.
void release_stderr(int wait_ms = -1);

}  // namespace platform::terminal
