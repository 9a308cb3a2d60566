// What the deflate module exports: zlib's compression behind one table.

#include "platform/display/terminal/deflate.h"
#include "platform/display/terminal/pixel_modules.h"

extern "C" __attribute__((visibility("default"))) const platform::terminal::DeflateModule*
land1_deflate_module() {
  using namespace platform::terminal;
  static const DeflateModule table{kDeflateModuleInterface, deflate};
  return &table;
}
