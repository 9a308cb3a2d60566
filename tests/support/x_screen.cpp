#include "tests/support/x_screen.h"

#include <fstream>

#include "tests/support/child_process.h"

namespace land1_test {

XScreen read_ppm(const std::string& path) {
  XScreen picture;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> picture.width >> picture.height >> maxval;
  in.get();
  if (!in || picture.width <= 0 || picture.height <= 0) return {};
  picture.bytes.resize(std::size_t(picture.width) * std::size_t(picture.height) * 3);
  in.read(picture.bytes.data(), std::streamsize(picture.bytes.size()));
  if (magic != "P6" || maxval != 255 || !in) picture = {};
  return picture;
}

XScreen grab_screen(const std::string& display, const std::string& path) {
  land1_test::Launch launch;
  launch.argv = {"import", "-display", display, "-window", "root", "-depth", "8", "ppm:" + path};
  launch.inherit_environment = true;
  launch.out = launch.err = land1_test::Stream::null();
  land1_test::ChildProcess child(launch);
  if (child.wait() != 0) return {};
  return read_ppm(path);
}

}  // namespace land1_test
