#include <cstring>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/graphics/graphics_state.h"
#include "platform/machine/vga_default_palette.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "platform/runtime/runtime.h"

namespace platform {
namespace {

struct UserDriver {
  std::string name;
  int16_t (*detect)();
};

std::vector<UserDriver>& user_drivers() {
  static std::vector<UserDriver> d;
  return d;
}

constexpr int kFirstUserDriver = 10;

bool mode_size(int mode, int& w, int& h) {
  switch (mode) {
    case 0:
      w = 320, h = 200;
      return true;
    case 2:
      w = 640, h = 480;
      return true;
    default:
      return false;
  }
}

}  // namespace

GraphicsState& graphics_state() {
  static GraphicsState s;
  return s;
}

int installuserdriver(const char* name, int16_t (*detect)()) {
  user_drivers().push_back({name ? name : "", detect});
  return kFirstUserDriver + int(user_drivers().size()) - 1;
}

void initgraph(int* driver, int* mode, const char* path) {
  (void)path;        // the driver is built in; nothing is looked up on disk
  (void)settings();  // an unusable setting ends the program before graphics start
  GraphicsState& g = graphics_state();
  int d = driver ? *driver : kDetect;
  int m = mode ? *mode : 0;
  if (d == kDetect) {
    m = 0;
    d = kFirstUserDriver;
    for (std::size_t i = 0; i < user_drivers().size(); ++i)
      if (user_drivers()[i].detect) {
        m = user_drivers()[i].detect();
        d = kFirstUserDriver + int(i);
        break;
      }
  }
  int w = 0, h = 0;
  if (!mode_size(m, w, h)) {
    g.result = kGraphicsInvalidMode;
    if (driver) *driver = kGraphicsInvalidMode;
    return;
  }
  if (graphics_active()) graphics_closed();
  if (driver) *driver = d;
  if (mode) *mode = m;
  std::memset(video_memory, 0, sizeof video_memory);
  const auto palette = vga_default_palette();
  for (int i = 0; i < 256; ++i) std::memcpy(dac[i], palette[std::size_t(i)].data(), 3);
  g = GraphicsState{};
  g.width = w;
  g.height = h;
  g.viewport = {0, 0, w - 1, h - 1, 1};
  reset_text_cursor();
  mouse_video_mode_set(w, h);
  note_draw();
  graphics_opened(w, h);
}

void closegraph() { graphics_closed(); }

int graphics_result() {
  GraphicsState& g = graphics_state();
  const int r = g.result;
  g.result = kGraphicsOk;
  return r;
}

int max_x() { return graphics_state().width - 1; }
int max_y() { return graphics_state().height - 1; }
int max_color() { return 255; }

void setrgbpalette(int index, int red, int green, int blue) {
  set_dac(uint8_t(index), uint8_t(red), uint8_t(green), uint8_t(blue));
}

}  // namespace platform
