#include "platform/display/terminal/pixel_modules.h"

#include "platform/modules/optional_module.h"

namespace platform::terminal {
namespace {

constexpr modules::ModuleSpec kSixel = {
    kSixelModuleFile, kSixelModuleSymbol, kSixelModuleInterface, "libsixel1",
    "the land1 package, or LAND1 built with libsixel (libsixel-dev)"};
constexpr modules::ModuleSpec kDeflate = {kDeflateModuleFile, kDeflateModuleSymbol,
                                          kDeflateModuleInterface, "zlib1g", "the land1 package"};

}  // namespace

SixelPicture load_sixel(std::string& why) {
  static const modules::LoadedModule<SixelModule> m = modules::load_module<SixelModule>(kSixel);
  why = m.why;
  return m.table ? m.table->picture : nullptr;
}

Compress load_deflate(std::string& why) {
  static const modules::LoadedModule<DeflateModule> m =
      modules::load_module<DeflateModule>(kDeflate);
  why = m.why;
  return m.table ? m.table->compress : nullptr;
}

}  // namespace platform::terminal
