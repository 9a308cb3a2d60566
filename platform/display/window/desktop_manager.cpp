#include "platform/display/window/desktop_manager.h"

#include <SDL_syswm.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <type_traits>
#include <utility>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define LAND1_HAVE_X11 1
#endif

namespace platform::window {
namespace {

std::atomic<bool> lost{false};
std::atomic<unsigned long> watched_window{0};
std::atomic<bool> destroyed{false};
std::atomic<bool> refusal_told{false};
std::thread::id presenter_thread;
std::function<void()> lost_callback;

#ifdef LAND1_HAVE_X11
// The few X library calls, from the library SDL itself has loaded: the program does not link
// the X library, so neither do the programs built on the installed libraries.
struct XLibrary {
  bool loaded = false;
  Atom (*intern_atom)(Display*, const char*, Bool) = nullptr;
  Window (*selection_owner)(Display*, Atom) = nullptr;
  Window (*root_window)(Display*) = nullptr;
  int (*window_property)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                         unsigned long*, unsigned long*, unsigned char**) = nullptr;
  int (*free)(void*) = nullptr;
  XIOErrorHandler (*set_io_error_handler)(XIOErrorHandler) = nullptr;
  XErrorHandler (*set_error_handler)(XErrorHandler) = nullptr;
  int (*change_property)(Display*, Window, Atom, Atom, int, int, const unsigned char*,
                         int) = nullptr;
  int (*flush)(Display*) = nullptr;
};

const XLibrary& x_library() {
  static const XLibrary x = [] {
    XLibrary l;
    void* so = SDL_LoadObject("libX11.so.6");
    if (!so) return l;
    auto load = [so](auto& f, const char* name) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(SDL_LoadFunction(so, name));
      return f != nullptr;
    };
    // Every function is looked up, whether or not an earlier one was found.
    const bool found[] = {load(l.intern_atom, "XInternAtom"),
                          load(l.selection_owner, "XGetSelectionOwner"),
                          load(l.root_window, "XDefaultRootWindow"),
                          load(l.window_property, "XGetWindowProperty"),
                          load(l.free, "XFree"),
                          load(l.set_io_error_handler, "XSetIOErrorHandler"),
                          load(l.set_error_handler, "XSetErrorHandler"),
                          load(l.change_property, "XChangeProperty"),
                          load(l.flush, "XFlush")};
    l.loaded = true;
    for (bool f : found) l.loaded = l.loaded && f;
    return l;
  }();
  return x;
}
#endif

#ifdef LAND1_HAVE_X11
// Xlib ends the process itself once this returns, so it never returns.
int on_lost_connection(Display* display) {
  if (!lost.exchange(true)) {
    (void)display;
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "land1: lost the connection to the desktop (%s)\n", name ? name : "");
  }
  if (std::this_thread::get_id() != presenter_thread) std::exit(0);
  // The program's thread ends the program as after a hang-up; this one waits for the end,
  // and whoever waits for this thread is told that it will not come back.
  ::kill(::getpid(), SIGHUP);
  if (lost_callback) lost_callback();
  for (;;) ::pause();
}

// A request the X server refused. Xlib's own handler would print several lines and end the
// process; here the window's own end is quiet, anything else one line, and the program goes on.
int on_refused_request(Display*, XErrorEvent* e) {
  // Another client destroyed the window (xdotool windowclose): every later request on it, and
  // on what SDL made inside it, fails. That is the window closed, not a fault. The first such
  // refusal may come from an extension (the OpenGL one's swap on a drawable gone), which has
  // error codes of its own above the core ones.
  const bool extension_error = e->error_code >= 128;
  const bool about_window = e->error_code == BadWindow || e->error_code == BadDrawable ||
                            e->error_code == BadMatch || extension_error;
  if (about_window && e->resourceid == watched_window.load()) destroyed = true;
  if (destroyed.load()) return 0;
  if (!refusal_told.exchange(true))
    std::fprintf(stderr, "land1: the desktop refused a request (X error %d, request %d.%d)\n",
                 int(e->error_code), int(e->request_code), int(e->minor_code));
  return 0;
}
#endif

}  // namespace

void watch_connection(SDL_Window* window, std::function<void()> on_lost) {
  presenter_thread = std::this_thread::get_id();
  lost_callback = std::move(on_lost);
  destroyed = false;
#ifdef LAND1_HAVE_X11
  if (!x_library().loaded) return;
  x_library().set_io_error_handler(on_lost_connection);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched_window = info.info.x11.window;
  x_library().set_error_handler(on_refused_request);
#else
  (void)window;
#endif
}

bool connection_lost() { return lost.load(); }

bool window_destroyed() { return destroyed.load(); }

bool window_manager_present(SDL_Window* window) {
#ifdef LAND1_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const XLibrary& x = x_library();
  if (!x.loaded || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return true;
  Display* display = info.info.x11.display;
  // A manager owns the screen's WM_Sn selection, or names its window on the root.
  const Atom selection = x.intern_atom(display, "WM_S0", False);
  if (x.selection_owner(display, selection) != None) return true;
  const Atom check = x.intern_atom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = x.window_property(display, x.root_window(display), check, 0, 1, False,
                                       XA_WINDOW, &type, &format, &items, &after, &data);
  const bool present = status == Success && type == XA_WINDOW && items == 1;
  if (data) x.free(data);
  return present;
#else
  (void)window;
  return true;
#endif
}

void write_title(SDL_Window* window, const std::string& title) {
#ifdef LAND1_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const XLibrary& x = x_library();
  if (!x.loaded || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const ::Window w = info.info.x11.window;
  // SDL converts the title through the C library's locale, which the program leaves at "C"
  // so that numbers read and print the same everywhere: it would type the bytes as Latin-1 and
  // leave out the UTF-8 name. Both names say here that they hold UTF-8.
  const Atom utf8 = x.intern_atom(display, "UTF8_STRING", False);
  const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
  // A title past any title bar's width is cut, between characters.
  std::size_t length = std::min<std::size_t>(title.size(), 4096);
  while (length < title.size() && length > 0 && (uint8_t(title[length]) & 0xC0) == 0x80) --length;
  for (const char* name : {"_NET_WM_NAME", "WM_NAME"})
    x.change_property(display, w, x.intern_atom(display, name, False), utf8, 8, PropModeReplace,
                      bytes, int(length));
  x.flush(display);
#else
  (void)window;
  (void)title;
#endif
}

}  // namespace platform::window
