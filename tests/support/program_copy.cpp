#include "tests/support/program_copy.h"

namespace land1_test {

std::filesystem::path copy_program(const std::string& program,
                                   const std::filesystem::path& prefix) {
  namespace fs = std::filesystem;
  const fs::path copy = prefix / "bin" / "land1", modules = prefix / LAND1_MODULE_DIR;
  fs::create_directories(copy.parent_path());
  fs::copy_file(program, copy);
  fs::create_directories(modules.parent_path());
  fs::create_directory_symlink(fs::absolute(fs::path(program).parent_path() / LAND1_MODULE_DIR),
                               modules);
  return copy;
}

}  // namespace land1_test
