// What a test needs from the X server beside xdotool: a picture of a window's contents and
// a window manager's close button.
//
//   x_window_tool grab WINDOW FILE.ppm   the window's pixels as a binary PPM
//   x_window_tool close WINDOW           asks the window to close (WM_DELETE_WINDOW)

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int grab(Display* d, Window w, const char* path) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a)) return 1;
  XImage* image = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (!image) return 1;
  FILE* f = std::fopen(path, "wb");
  if (!f) return 1;
  std::fprintf(f, "P6\n%d %d\n255\n", a.width, a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      const unsigned char rgb[3] = {static_cast<unsigned char>((p & image->red_mask) >> 16),
                                    static_cast<unsigned char>((p & image->green_mask) >> 8),
                                    static_cast<unsigned char>(p & image->blue_mask)};
      std::fwrite(rgb, 1, 3, f);
    }
  XDestroyImage(image);
  return std::fclose(f) == 0 ? 0 : 1;
}

int close_window(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: x_window_tool grab WINDOW FILE | close WINDOW\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x_window_tool: cannot open the display\n");
    return 1;
  }
  const Window w = Window(std::strtoul(argv[2], nullptr, 0));
  int status = 2;
  if (std::strcmp(argv[1], "grab") == 0 && argc == 4)
    status = grab(d, w, argv[3]);
  else if (std::strcmp(argv[1], "close") == 0)
    status = close_window(d, w);
  XCloseDisplay(d);
  return status;
}
