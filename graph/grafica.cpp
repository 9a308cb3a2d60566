#include "graph/grafica.h"

#include "platform/graphics/graphics_library.h"

int16_t detectSVGA256() { return 0; }

void grafica() {
  int16_t gdriver, gmode = 0;
  gdriver = int16_t(platform::installuserdriver("SVGA256", detectSVGA256));
  gdriver = 0;
  int driver = gdriver, mode = gmode;
  platform::initgraph(&driver, &mode, "");
  gdriver = int16_t(driver);
  gmode = int16_t(mode);
}
