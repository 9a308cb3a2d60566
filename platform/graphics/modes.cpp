#include <cstring>
#include <optional>

#include "platform/console/console.h"
#include "platform/graphics/drawing.h"
#include "platform/graphics/graphics_queries.h"
#include "platform/machine/host.h"
#include "platform/machine/vga_default_palette.h"
#include "platform/mouse_driver/mouse_driver.h"

namespace platform {
namespace {

constexpr int kFirstUserDriver = 10;

std::optional<Size> mode_size(int mode) {
  switch (mode) {
    case 0:
      return Size{320, 200};
    case 2:
      return Size{640, 480};
    default:
      return std::nullopt;
  }
}

}  // namespace

int installuserdriver(const char* name, int16_t (*detect)()) {
  std::vector<UserDriver>& drivers = graphics_state().user_drivers;
  drivers.push_back({name ? name : "", detect});
  return kFirstUserDriver + int(drivers.size()) - 1;
}

void initgraph(int* driver, int* mode, const char* path) {
  (void)path;      // the driver is built in; nothing is looked up on disk
  host().start();  // an unusable setting ends the program before graphics start
  GraphicsState& g = graphics_state();
  int d = driver ? *driver : kDetect;
  int m = mode ? *mode : 0;
  if (d == kDetect) {
    m = 0;
    d = kFirstUserDriver;
    for (std::size_t i = 0; i < g.user_drivers.size(); ++i)
      if (g.user_drivers[i].detect) {
        m = g.user_drivers[i].detect();
        d = kFirstUserDriver + int(i);
        break;
      }
  }
  const std::optional<Size> size = mode_size(m);
  if (!size) {
    g.result = kGraphicsInvalidMode;
    if (driver) *driver = kGraphicsInvalidMode;
    return;
  }
  if (g.active) closegraph();
  if (driver) *driver = d;
  if (mode) *mode = m;
  clear_video_memory();
  const auto palette = vga_default_palette();
  for (int i = 0; i < 256; ++i) std::memcpy(machine.dac[i], palette[std::size_t(i)].data(), 3);
  std::vector<UserDriver> drivers = std::move(g.user_drivers);
  g = GraphicsState{};
  g.user_drivers = std::move(drivers);
  g.width = size->width;
  g.height = size->height;
  g.viewport = {0, 0, size->width - 1, size->height - 1, 1};
  reset_text_cursor();
  mouse_video_mode_set(size->width, size->height);
  note_draw();
  g.active = true;
  host().graphics_opened(*size);
}

void closegraph() {
  if (!graphics_state().active) return;
  host().graphics_closed();
  graphics_state().active = false;
}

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
