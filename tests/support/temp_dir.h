#pragma once
// A private folder for one test, made fresh under the system temp folder and removed with
// everything in it at the end (left in place when LAND1_KEEP_TEST_FILES is set).

#include <filesystem>
#include <string>

namespace land1_test {

class TempDir {
 public:
  // A new folder named `prefix` plus a unique suffix inside `parent`. Throws when it cannot be
  // made.
  explicit TempDir(const std::string& prefix = "land1_",
                   const std::filesystem::path& parent = std::filesystem::temp_directory_path());
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` inside the folder.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace land1_test
