#include "platform/display/window/desktop_manager.h"

#include <SDL_syswm.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#ifdef LAND1_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform::window {
namespace {

std::atomic<bool> lost{false};
std::thread::id presenter_thread;

#ifdef LAND1_HAVE_X11
// Xlib ends the process itself once this returns, so it never returns.
int on_lost_connection(Display* display) {
  if (!lost.exchange(true)) {
    const char* name = DisplayString(display);
    std::fprintf(stderr, "land1: lost the connection to the desktop (%s)\n", name ? name : "");
  }
  if (std::this_thread::get_id() != presenter_thread) std::exit(0);
  // The program's thread ends the program as after a hang-up; this one waits for the end.
  ::kill(::getpid(), SIGHUP);
  for (;;) ::pause();
}
#endif

}  // namespace

void watch_connection() {
  presenter_thread = std::this_thread::get_id();
#ifdef LAND1_HAVE_X11
  XSetIOErrorHandler(on_lost_connection);
#endif
}

bool connection_lost() { return lost.load(); }

bool window_manager_present(SDL_Window* window) {
#ifdef LAND1_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // A manager owns the screen's WM_Sn selection, or names its window on the root.
  const Atom selection = XInternAtom(display, "WM_S0", False);
  if (XGetSelectionOwner(display, selection) != None) return true;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &items, &after, &data);
  const bool present = status == Success && type == XA_WINDOW && items == 1;
  if (data) XFree(data);
  return present;
#else
  (void)window;
  return true;
#endif
}

}  // namespace platform::window
