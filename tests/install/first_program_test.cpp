// The README's "first program", exactly as it stands there: its files taken from the README,
// configured and built out of tree against the installed libraries, run headless (its picture
// is the golden one that the README shows) and in a window on a private X server.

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

// The first program, built once for the suite from the README's files against the
// installation (moved from where it was installed).
class FirstProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    temp_ = new land1_test::TempDir("land1_first_");
    const std::string readme = contents(fs::path(LAND1_SOURCE_DIR) / "README.md");
    const fs::path source = temp_->path() / "first", binary = source / "build";
    fs::create_directories(source);
    for (const char* name : {"first.cpp", "CMakeLists.txt"}) {
      const std::string text = readme_file(readme, name);
      if (text.empty()) return (void)(built_ = std::string(name) + " is not in the README");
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
    if (c.status != 0) return (void)(built_ = c.out + c.err);
    const auto b = run_command({LAND1_CMAKE, "--build", binary.string()}, ".", "", {}, 300);
    if (b.status != 0) return (void)(built_ = b.out + b.err);
    program_ = (binary / "first").string();
  }
  static void TearDownTestSuite() {
    delete temp_;
    temp_ = nullptr;
  }

  static land1_test::TempDir* temp_;
  static std::string program_;  // empty when it could not be built, and then built_ says why
  static std::string built_;
};

land1_test::TempDir* FirstProgram::temp_ = nullptr;
std::string FirstProgram::program_;
std::string FirstProgram::built_;

TEST_F(FirstProgram, BuiltFromTheReadmeDrawsItsGoldenPicture) {
  ASSERT_FALSE(program_.empty()) << built_;
  const std::string shot = temp_->file("shot.png");
  const auto r = run_command({program_}, temp_->path().string(), "",
                             {"LAND1_VIDEO=headless", "LAND1_SCREENSHOT=" + shot});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(land1_test::matches_golden(
      shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/first_program.png"));
}

// Never inside the prefix, the program still finds the window's module: the one of the
// installation it was built against.
TEST_F(FirstProgram, OpensItsWindowFromItsOwnBuildFolder) {
  if (!LAND1_DESKTOP_ENTRY) GTEST_SKIP() << "built without the window";
  ASSERT_FALSE(program_.empty()) << built_;
  const std::string module = std::string(LAND1_INSTALLED "/" LAND1_LIBDIR "/land1/window.so");
  const auto r = run_command(
      {std::string(LAND1_SOURCE_DIR) + "/tests/install/window_opens.sh", program_, module, "first"},
      temp_->path().string(), "", {}, 60);
  if (r.status == 77) GTEST_SKIP() << r.out;
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
