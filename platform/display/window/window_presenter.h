#pragma once
// The SDL window on a thread of its own: it shows the frames the program hands it and
// collects what the user does in the window. The program's thread never waits for the
// desktop (a slow X server, a covered window), so presenting costs it a copy of the screen.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/window/key_translation.h"

namespace platform::window {

// One frame's contents, as the program's thread saw them.
struct FrameSnapshot {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;                    // width * height video memory bytes
  std::array<std::array<uint8_t, 3>, 256> dac{};  // colour register levels
  bool cursor = false;                            // the mouse driver's arrow, at (x, y)
  int cursor_x = 0, cursor_y = 0;
  bool text_cursor = false;  // the line editor's blinking cursor, shown at text cell (column, row)
  int text_column = 0, text_row = 0;
};

// How the window opens.
struct WindowOptions {
  int zoom = 0;                // times the picture's size; 0: the default for the desktop
  bool square_pixels = false;  // square pixels at whole multiples, else 4:3
  std::string title = "LAND1";
};

// What happened in the window since it was last asked.
struct WindowInput {
  struct Mouse {
    int x = 0, y = 0;  // the screen pixel under the pointer
    int button = -1;   // -1: a move; 0 left, 1 right, 2 middle
    bool down = false;
  };
  std::vector<KeyAction> keys;  // bytes, extended keys and hot keys, in order
  std::vector<Mouse> mouse;
  bool closed = false;       // the user closed the window
  bool interrupted = false;  // Ctrl+C or Ctrl+Break
};

class WindowPresenter {
 public:
  WindowPresenter() = default;
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;
  ~WindowPresenter() { stop(); }

  // Opens the window as `options` say, showing `first`, and returns once that frame is
  // presented. False with a reason when no window could be opened. SDL video must be
  // initialised.
  bool start(FrameSnapshot first, WindowOptions options, std::string& error);

  // The window's title from now on.
  void set_title(const std::string& title);

  // Closes the window and ends the thread; or, when the connection to the desktop is lost
  // (before or meanwhile), leaves the thread where the X library holds it.
  void stop();

  // Shows `frame` as soon as the window can (a newer frame replaces one not yet shown).
  void show(FrameSnapshot& frame);

  // What has arrived; when nothing has, waits up to `wait` for something.
  WindowInput take_input(std::chrono::milliseconds wait);

  uint64_t frames_presented() const { return frames_.load(std::memory_order_relaxed); }

 private:
  void run(WindowOptions options);
  void wake();

  std::thread thread_;
  std::mutex m_;
  std::condition_variable changed_;  // input arrived, or the window is ready
  bool ready_ = false, failed_ = false, stopping_ = false;
  std::string error_;
  FrameSnapshot next_;  // the frame to show
  bool next_new_ = false;
  WindowInput input_;
  std::string title_;  // a new title for the window, when title_new_
  bool title_new_ = false;
  std::atomic<uint64_t> frames_{0};
  uint32_t wake_event_ = 0;
  // The thread's end, or its stop inside the X library for good. Never held by the thread
  // while it calls SDL, so that the X library's handler for a lost connection can take it.
  std::mutex end_m_;
  std::condition_variable end_changed_;
  bool ended_ = false;
};

}  // namespace platform::window
