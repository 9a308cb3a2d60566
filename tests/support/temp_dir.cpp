/*
 * Makes a uniquely named folder on construction and deletes its whole tree on destruction.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace land1_test {

TempDir::TempDir(const std::string& prefix, const std::filesystem::path& parent) {
  std::string name = (parent / (prefix + "XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so it gets a writable, null-terminated copy.
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  // mkdtemp makes the folder with mode 0700 and never reuses an existing one.
  if (!::mkdtemp(buffer.data()))
    throw std::system_error(errno, std::generic_category(), "cannot make a folder like " + name);
  path_ = buffer.data();
}

TempDir::~TempDir() {
  if (std::getenv("LAND1_KEEP_TEST_FILES")) return;
  // With an error_code, a failed removal is not thrown out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace land1_test
