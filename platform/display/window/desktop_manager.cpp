#include "platform/display/window/desktop_manager.h"

#include <SDL_syswm.h>

#ifdef LAND1_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform::window {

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
