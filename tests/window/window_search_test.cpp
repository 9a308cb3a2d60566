// Finding a window while others vanish: an xdotool search that dies on BadWindow is no answer.

#include "tests/window/window_search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// An xdotool on PATH whose first `deaths` searches die as xdotool does when a window it looks
// at vanishes, and whose later ones print `found` (nothing: no window).
class DyingSearch {
 public:
  DyingSearch(int deaths, const std::string& found) : old_path_(std::getenv("PATH")) {
    const std::string count = dir_.file("count");
    std::ofstream(dir_.file("xdotool"))
        << "#!/bin/sh\n"
        << "n=$(cat " << count << " 2>/dev/null || echo 0)\n"
        << "echo $((n + 1)) > " << count << "\n"
        << "if [ \"$n\" -lt " << deaths << " ]; then\n"
        << "  echo 'X Error of failed request:  BadWindow (invalid Window parameter)' >&2\n"
        << "  exit 1\n"
        << "fi\n"
        << (found.empty() ? "exit 1\n" : "echo " + found + "\n");
    std::filesystem::permissions(dir_.file("xdotool"), std::filesystem::perms::owner_all);
    ::setenv("PATH", (dir_.path().string() + ":" + old_path_).c_str(), 1);
  }
  ~DyingSearch() { ::setenv("PATH", old_path_.c_str(), 1); }

 private:
  land1_test::TempDir dir_{"land1_xdotool_"};
  std::string old_path_;
};

TEST(WindowSearch, SearchThatDiesOnAVanishedWindowIsMadeAgain) {
  {
    DyingSearch xdotool(3, "4194311");
    EXPECT_EQ(land1_test::find_window("--onlyvisible --pid 1", 5), "4194311");
  }
  {
    DyingSearch xdotool(3, "4194311");
    EXPECT_FALSE(land1_test::no_window("--name x")) << "a death is not the window gone";
  }
  {
    DyingSearch xdotool(3, "");
    EXPECT_TRUE(land1_test::no_window("--name x"));
    EXPECT_EQ(land1_test::find_window("--name x", 1), "") << "none appeared in time";
  }
}

}  // namespace
