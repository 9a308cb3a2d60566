#pragma once
// What a display does for the runtime, and the one way its input comes back. Each display
// lives in its own folder behind this interface and knows nothing of the machine: the
// runtime pushes frames to it and takes what the user did through an InputSink. All calls
// come from the program's one thread.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/frame_view.h"
#include "platform/machine/geometry.h"

namespace platform {

// The platform's own keys, which the program never sees.
enum class Hotkey : uint8_t {
  screenshot,  // Ctrl+F5
  record,      // Ctrl+Alt+F5 or Ctrl+Shift+F5: recording starts or stops
  pause,       // Alt+Pause, Alt+P: the emulated PC stops or goes on
  slower,      // Ctrl+F11: half the speed
  faster,      // Ctrl+F12: twice the speed
};

// Where a display delivers what the user did.
class InputSink {
 public:
  virtual ~InputSink() = default;
  // A key with a code page 437 byte.
  virtual void key(uint8_t byte) = 0;
  // A key with no character: 0 then its PC scan code.
  virtual void extended_key(uint8_t scan_code) = 0;
  // The pointer is over this pixel of the mode.
  virtual void mouse_moved(Point pixel) = 0;
  // Button 0 left, 1 right, 2 middle went down or up.
  virtual void mouse_button(int button, bool down) = 0;
  // The display lost its picture (a resize, a return from the background): the next frame
  // is due whether or not the screen changed.
  virtual void redraw() = 0;
  // One of the platform's own keys.
  virtual void hotkey(Hotkey key) = 0;
  // The user closed the display or it is gone: the program ends cleanly, now.
  [[noreturn]] virtual void quit() = 0;
  // The user interrupted the program (Ctrl+C, Ctrl+Break): it ends now as after SIGINT.
  [[noreturn]] virtual void interrupted() = 0;
};

// How the runtime drives a display.
struct DisplayTraits {
  // Frames at most this often; zero: the display shows no frames.
  std::chrono::microseconds frame_interval{0};
  // While the program draws, input is taken this often; zero: the display has no input.
  std::chrono::microseconds input_interval{0};
  // Integer input and console text go through standard input and output in any case.
  bool standard_streams = false;
  // The keyboard is the settings' key script.
  bool scripted_keys = false;
  // The display runs the program as a film (the page's player): out of sight, as fast as it
  // goes, held at the moments it watches.
  bool film = false;
  // A changed screen is shown as soon as the program waits, not at the next frame's time: a
  // display that shows nothing until the program hands it the thread.
  bool present_when_waiting = false;
};

class Display {
 public:
  virtual ~Display() = default;

  virtual DisplayTraits traits() const = 0;

  // Graphics started; `first` is the start picture of the new mode.
  virtual void open(const FrameView& first) = 0;

  // Graphics closed: back to the text screen. Called at most once per open().
  virtual void close() = 0;

  // Shows `frame` (called at most once per frame interval, only when something changed or
  // a redraw was asked for).
  virtual void present(const FrameView& frame) = 0;

  // Delivers what the user did into `sink`; when nothing has arrived, waits up to `wait` for
  // something. Called with graphics on or off.
  virtual void take_input(InputSink& sink, std::chrono::milliseconds wait) = 0;

  // What the window's or terminal's title says from now on (UTF-8).
  virtual void set_title(const std::string&) {}

  // A capture (a recording, or a screenshot taken with the hot key) is complete at `path`. A
  // display whose user cannot reach the program's files (the page) hands it over; the others
  // leave it there.
  virtual void captured(const std::string& /*path*/) {}

  // The program ends, whatever the way: leave the screen or terminal as it was found.
  virtual void shutdown() {}

  // The display's desktop went away with one of its threads held inside the desktop's
  // library: the C library's exit would wait for that thread in the library's own exit
  // handlers, so after shutdown() the program ends without them.
  virtual bool stranded() const { return false; }

  // A film display only: the next moment (the program's own draws) at which it wants the
  // program held, UINT64_MAX for none. Asked again after every hold.
  virtual uint64_t watched_moment() { return UINT64_MAX; }
  // The program has reached `moment` showing `screen`: the watched moment, or the last one
  // (it waits for a key none will give, or it ends). `marks`: the moments so far where it
  // began placing something at random (a timeline's marks). The display may hand its thread
  // back here for as long as it likes.
  enum class Moment { watched, waits, ends };
  virtual void at_moment(uint64_t /*moment*/, const FrameView& /*screen*/, Moment /*what*/,
                         const std::vector<uint64_t>& /*marks*/) {}
};

}  // namespace platform
