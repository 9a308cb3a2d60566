#include "platform/display/window/window_presenter.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/display/window/desktop_manager.h"
#include "platform/display/window/frame.h"
#include "platform/display/window/picture_geometry.h"

namespace platform::window {
namespace {

int mouse_button_index(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// The window and what draws into it; lives on the presenter's thread only.
struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // the mode's pixels
  bool square = false;        // square pixels at whole multiples, else 4:3
  std::vector<uint32_t> pixels;
  // Full screen made by hand (no window manager to ask): the window's place before it.
  bool full_by_hand = false;
  SDL_Rect windowed{};

  ~Window() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    // SDL would wait for the unmapping of a window another client destroyed, which never
    // comes; the program ends after a closed window anyway.
    if (window && !window_destroyed()) SDL_DestroyWindow(window);
  }

  Size picture() const { return picture_size({width, height}, square); }
  Rect layout(Size window_size) const { return picture_rect(picture(), window_size, square); }

  bool open(int mode_width, int mode_height, const WindowOptions& options) {
    width = mode_width;
    height = mode_height;
    square = options.square_pixels;
    const Size picture = this->picture();
    int zoom = options.zoom;
    SDL_Rect usable{};
    const bool desktop_known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    if (zoom <= 0) {
      zoom = desktop_known ? default_zoom(picture, {usable.w, usable.h}) : 1;
    } else if (desktop_known) {
      // A LAND1_SCALE too large for the desktop gives the largest window that fits.
      const int fits = fitting_zoom(picture, {usable.w, usable.h});
      if (zoom > fits) {
        std::fprintf(stderr,
                     "land1: LAND1_SCALE=%d does not fit on the desktop (%d x %d): using %d\n",
                     zoom, usable.w, usable.h, fits);
        zoom = fits;
      }
    }
    // The window's size must stay an int, whatever the desktop says.
    zoom = std::clamp(zoom, 1, 16384 / std::max(1, picture.width));
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              picture.width * zoom, picture.height * zoom,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window) return false;
    SDL_SetWindowMinimumSize(window, std::max(1, picture.width / 2),
                             std::max(1, picture.height / 2));
    // Nearest neighbour: every screen pixel stays a sharp block at any size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return false;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (!texture) return false;
    // Only now: a renderer may make the window anew (for OpenGL), titled by SDL alone.
    write_title(window, options.title);
    SDL_StartTextInput();
    // Shown before the first frame (SDL waits until the window is mapped): a frame drawn
    // into a window that is not mapped yet would be lost.
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    return true;
  }

  void present(const FrameSnapshot& f) {
    build_frame(f.pixels.data(), reinterpret_cast<const uint8_t(*)[3]>(f.dac.data()), width, height,
                pixels);
    if (f.text_cursor) draw_text_cursor(pixels, width, height, f.text_column, f.text_row);
    if (f.cursor) draw_arrow(pixels, width, height, f.cursor_x, f.cursor_y);
    // The desktop's pointer gives way to the driver's arrow while that is shown.
    SDL_ShowCursor(f.cursor ? SDL_DISABLE : SDL_ENABLE);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * int(sizeof(uint32_t)));
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
    const Rect r = layout({out_w, out_h});
    const SDL_Rect dst{r.origin.x, r.origin.y, r.size.width, r.size.height};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
  }

  void toggle_fullscreen() {
    if (full_by_hand) {
      full_by_hand = false;
      SDL_SetWindowBordered(window, SDL_TRUE);
      SDL_SetWindowSize(window, windowed.w, windowed.h);
      SDL_SetWindowPosition(window, windowed.x, windowed.y);
      return;
    }
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    if (full || window_manager_present(window)) {
      SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      return;
    }
    // Nobody would make the window full screen, while SDL would take it for done and lay the
    // picture out for a size the window never gets: cover the screen by moving and sizing it.
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) != 0) return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
    full_by_hand = true;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, screen.x, screen.y);
    SDL_SetWindowSize(window, screen.w, screen.h);
  }

  // The screen pixel under window point (x, y).
  WindowInput::Mouse pixel_at(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const Point p = window_point_to_pixel(layout({w, h}), {width, height}, {x, y});
    WindowInput::Mouse m;
    m.x = p.x;
    m.y = p.y;
    return m;
  }
};

}  // namespace

bool WindowPresenter::start(FrameSnapshot first, WindowOptions options, std::string& error) {
  stop();
  if (wake_event_ == 0) wake_event_ = SDL_RegisterEvents(1);
  {
    std::lock_guard lock(m_);
    next_ = std::move(first);
    next_new_ = true;
    ready_ = failed_ = stopping_ = false;
  }
  {
    std::lock_guard lock(end_m_);
    ended_ = false;
    input_ = {};
    title_new_ = false;
  }
  // The thread takes no signals: they go to the program's thread, which acts on them.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  thread_ = std::thread(&WindowPresenter::run, this, options);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  std::unique_lock lock(m_);
  // A connection lost before the first picture is up holds the thread inside the X library for
  // good: the window counts as opened, and the hang-up it sent ends the program.
  const auto settled = [&] { return ready_ || failed_ || connection_lost(); };
  while (!changed_.wait_for(lock, std::chrono::milliseconds(50), settled)) {
  }
  if (!failed_) return true;
  error = error_;
  lock.unlock();
  thread_.join();
  return false;
}

void WindowPresenter::stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(m_);
    stopping_ = true;
  }
  // Waking the thread talks to the X server: not to one known gone (the thread stays put).
  if (!connection_lost()) wake();
  // A connection lost now or earlier holds the thread inside the X library for good.
  std::unique_lock lock(end_m_);
  end_changed_.wait(lock, [&] { return ended_ || connection_lost(); });
  const bool ended = ended_;
  lock.unlock();
  if (ended)
    thread_.join();
  else
    thread_.detach();
}

void WindowPresenter::wake() {
  if (wake_event_ == 0 || wake_event_ == Uint32(-1)) return;
  SDL_Event e{};
  e.type = wake_event_;
  SDL_PushEvent(&e);
}

void WindowPresenter::set_title(const std::string& title) {
  {
    std::lock_guard lock(m_);
    title_ = title;
    title_new_ = true;
  }
  wake();
}

void WindowPresenter::show(FrameSnapshot& frame) {
  {
    std::lock_guard lock(m_);
    std::swap(next_, frame);
    next_new_ = true;
  }
  wake();
}

WindowInput WindowPresenter::take_input(std::chrono::milliseconds wait) {
  std::unique_lock lock(m_);
  auto arrived = [&] {
    return !input_.keys.empty() || !input_.mouse.empty() || input_.closed || input_.interrupted;
  };
  if (wait.count() > 0 && !arrived()) changed_.wait_for(lock, wait, arrived);
  WindowInput out = std::move(input_);
  input_ = {};
  return out;
}

void WindowPresenter::run(WindowOptions options) {
  // SDL keeps per-thread data (its error text) that only it can free, at the thread's end.
  struct TlsCleanup {
    ~TlsCleanup() { SDL_TLSCleanup(); }
  } tls_cleanup;
  struct Ended {
    WindowPresenter& p;
    ~Ended() {
      std::lock_guard lock(p.end_m_);
      p.ended_ = true;
      p.end_changed_.notify_all();
    }
  } ended{*this};
  FrameSnapshot current;
  {
    std::lock_guard lock(m_);
    std::swap(current, next_);
    next_new_ = false;
  }
  Window w;
  if (!w.open(current.width, current.height, options)) {
    std::lock_guard lock(m_);
    failed_ = true;
    error_ = SDL_GetError();
    changed_.notify_all();
    return;
  }
  watch_connection(w.window, [this] {
    std::lock_guard lock(end_m_);
    end_changed_.notify_all();
  });
  w.present(current);
  frames_.fetch_add(1, std::memory_order_relaxed);
  {
    std::lock_guard lock(m_);
    ready_ = true;
    changed_.notify_all();
  }

  bool redraw = false;
  bool drop_text = false;  // the text of a hot key that also types a character
  bool toggle = false;     // full screen on or off, once the events are handled
  auto handle = [&](const SDL_Event& e) {
    std::lock_guard lock(m_);
    switch (e.type) {
      case SDL_QUIT:
        input_.closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
          input_.closed = true;
        else
          redraw = true;  // resized, exposed, shown: paint the picture again
        break;
      case SDL_KEYDOWN: {
        const KeyAction a = translate_key(e.key.keysym.sym, e.key.keysym.mod);
        drop_text = false;
        if (a.kind == KeyAction::interrupt) {
          input_.interrupted = true;
        } else if (a.kind == KeyAction::toggle_fullscreen) {
          // Outside the lock: it asks the X server, which may be gone.
          if (!e.key.repeat) toggle = true;
          redraw = true;
        } else if (a.kind == KeyAction::hotkey) {
          if (!e.key.repeat) input_.keys.push_back(a);
          drop_text = true;
        } else if (a.kind != KeyAction::none) {
          input_.keys.push_back(a);
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (std::exchange(drop_text, false)) break;
        for (uint8_t b : text_to_cp437(e.text.text)) input_.keys.push_back({KeyAction::byte, b});
        break;
      case SDL_MOUSEMOTION: {
        const WindowInput::Mouse m = w.pixel_at(e.motion.x, e.motion.y);
        // Only the latest position of a run of moves matters.
        if (!input_.mouse.empty() && input_.mouse.back().button < 0)
          input_.mouse.back() = m;
        else
          input_.mouse.push_back(m);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (const int b = mouse_button_index(e.button.button); b >= 0) {
          WindowInput::Mouse m = w.pixel_at(e.button.x, e.button.y);
          m.button = b;
          m.down = e.type == SDL_MOUSEBUTTONDOWN;
          input_.mouse.push_back(m);
        }
        break;
      default:
        return;
    }
    changed_.notify_all();
  };

  for (;;) {
    SDL_Event e;
    // Woken by the program's thread for each new frame and for the end.
    if (SDL_WaitEventTimeout(&e, 250)) {
      handle(e);
      while (SDL_PollEvent(&e)) handle(e);
    }
    if (window_destroyed()) {
      // Gone from under SDL: as closed, and nothing more is asked of it.
      std::lock_guard lock(m_);
      if (!input_.closed) changed_.notify_all();
      input_.closed = true;
    }
    if (std::exchange(toggle, false)) w.toggle_fullscreen();
    bool fresh = false;
    std::string new_title;
    bool retitle = false;
    {
      std::lock_guard lock(m_);
      if (stopping_) break;
      // Closed: the program ends now, and nothing more is drawn while it does.
      if (input_.closed) continue;
      if (title_new_) {
        std::swap(new_title, title_);
        title_new_ = false;
        retitle = true;
      }
      if (next_new_) {
        std::swap(current, next_);
        next_new_ = false;
        fresh = true;
      }
    }
    if (retitle) {
      SDL_SetWindowTitle(w.window, new_title.c_str());
      write_title(w.window, new_title);
    }
    if (fresh || redraw) {
      w.present(current);
      frames_.fetch_add(1, std::memory_order_relaxed);
      redraw = false;
    }
  }
}

}  // namespace platform::window
