// The README's "first program", exactly as it stands there: its files taken from the README,
// configured and built out of tree against the installed libraries, run headless; its picture
// is the golden one that the README shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/golden.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using land1_test::run_command;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The fenced block that follows the comment `<!-- first program: NAME -->`, without its fences;
// empty when there is none.
std::string readme_file(const std::string& readme, const std::string& name) {
  const std::size_t mark = readme.find("<!-- first program: " + name + " -->");
  if (mark == std::string::npos) return "";
  const std::size_t fence = readme.find("```", mark);
  const std::size_t start = readme.find('\n', fence);
  const std::size_t end = readme.find("\n```", start);
  if (fence == std::string::npos || start == std::string::npos || end == std::string::npos)
    return "";
  return readme.substr(start + 1, end - start);
}

TEST(FirstProgram, BuiltFromTheReadmeDrawsItsGoldenPicture) {
  const std::string readme = contents(fs::path(LAND1_SOURCE_DIR) / "README.md");
  land1_test::TempDir temp{"land1_first_"};
  const fs::path source = temp.path() / "first", binary = source / "build";
  fs::create_directories(source);
  for (const char* name : {"first.cpp", "CMakeLists.txt"}) {
    const std::string text = readme_file(readme, name);
    ASSERT_FALSE(text.empty()) << name << " is not in the README";
    std::ofstream(source / name, std::ios::binary) << text;
  }

  const std::vector<std::string> configure = {LAND1_CMAKE,
                                              "-S",
                                              source.string(),
                                              "-B",
                                              binary.string(),
                                              "-G",
                                              LAND1_GENERATOR,
                                              "-DCMAKE_MAKE_PROGRAM=" LAND1_MAKE_PROGRAM,
                                              "-DCMAKE_CXX_COMPILER=" LAND1_CXX_COMPILER,
                                              "-DCMAKE_PREFIX_PATH=" LAND1_INSTALLED};
  const auto c = run_command(configure, source.string(), "", {}, 300);
  ASSERT_EQ(c.status, 0) << c.out << c.err;
  const auto b = run_command({LAND1_CMAKE, "--build", binary.string()}, ".", "", {}, 300);
  ASSERT_EQ(b.status, 0) << b.out << b.err;

  const std::string shot = temp.file("shot.png");
  const auto r = run_command({(binary / "first").string()}, temp.path().string(), "",
                             {"LAND1_VIDEO=headless", "LAND1_SCREENSHOT=" + shot});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(land1_test::matches_golden(
      shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/first_program.png"));
}

}  // namespace
