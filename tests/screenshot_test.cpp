#include "platform/screenshot/screenshot.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/machine/machine.h"
#include "platform/test_access/test_access.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Screenshot, PalettePngWithVideoBytesColorRegistersAndAspect) {
  platform::test_access::start_machine(0);
  platform::test_access::set_pixel(3, 2, 200);
  platform::set_dac(200, 63, 1, 32);
  const land1_test::TempDir dir("land1_shot_");
  const std::string path = dir.file("shot.png");
  std::string error;
  ASSERT_TRUE(platform::write_png(path, platform::capture_picture(), error)) << error;
  platform::Picture back;
  ASSERT_TRUE(platform::read_png(path, back, error)) << error;
  EXPECT_EQ(back.width, 320);
  EXPECT_EQ(back.height, 200);
  EXPECT_EQ(back.pixels[2 * 320 + 3], 200);
  EXPECT_EQ(back.palette[600], 255);
  EXPECT_EQ(back.palette[601], 4);
  EXPECT_EQ(back.palette[602], 130) << "(32 << 2) | (32 >> 4)";

  std::FILE* f = std::fopen(path.c_str(), "rb");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_info(png, info);
  png_uint_32 px = 0, py = 0;
  int unit = -1;
  ASSERT_TRUE(png_get_pHYs(png, info, &px, &py, &unit));
  EXPECT_EQ(px * 5, py * 6) << "pixels 5 wide by 6 high";
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
}

TEST(Screenshot, UnwritablePathIsReported) {
  platform::test_access::start_machine(0);
  std::string error;
  EXPECT_FALSE(platform::write_png("/nonexistent-dir/x.png", platform::capture_picture(), error));
  EXPECT_FALSE(error.empty());
}

namespace fs = std::filesystem;

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A picture that does not compress to nothing.
platform::Picture noisy_picture() {
  platform::Picture p;
  p.width = 320;
  p.height = 200;
  uint32_t x = 1;
  for (int i = 0; i < 320 * 200; ++i)
    p.pixels.push_back(uint8_t((x = x * 1103515245 + 12345) >> 24));
  return p;
}

struct ChildWrite {
  bool ok = false;
  std::string error, stderr_text;
};

// write_png in a child process whose files may grow to `limit` bytes at most.
ChildWrite write_png_with_size_limit(const std::string& path, rlim_t limit,
                                     const std::string& stderr_path) {
  int pipe_fds[2];
  EXPECT_EQ(::pipe(pipe_fds), 0);
  const platform::Picture picture = noisy_picture();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_fds[0]);
    const int err = ::open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(err, 2);
    const struct rlimit r { limit, limit };
    ::setrlimit(RLIMIT_FSIZE, &r);
    std::string error;
    const bool ok = platform::write_png(path, picture, error);
    const std::string answer = (ok ? "1" : "0") + error;
    if (::write(pipe_fds[1], answer.data(), answer.size()) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string answer;
  char buf[256];
  for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) answer.append(buf, size_t(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child died: " << status;
  ChildWrite r;
  r.ok = !answer.empty() && answer[0] == '1';
  r.error = answer.empty() ? "" : answer.substr(1);
  r.stderr_text = contents(stderr_path);
  return r;
}

TEST(Screenshot, FailedWriteKeepsTheOldFileLeavesNoCutOneAndSaysWhy) {
  land1_test::TempDir dir("land1_shot_");
  const std::string shot = dir.file("shot.png"), err = dir.file("stderr.txt");
  { std::ofstream(shot) << "the previous picture"; }
  ::chmod(shot.c_str(), 0640);
  const ChildWrite r = write_png_with_size_limit(shot, 4096, err);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, std::strerror(EFBIG));
  EXPECT_EQ(r.stderr_text, "") << "no message of the PNG library's own";
  EXPECT_EQ(contents(shot), "the previous picture");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
  EXPECT_EQ(names.size(), 2u) << "no temporary file left beside the target";

  // Without the limit the same write replaces the file whole, keeping its permissions.
  const ChildWrite whole = write_png_with_size_limit(shot, RLIM_INFINITY, err);
  EXPECT_TRUE(whole.ok) << whole.error;
  platform::Picture back;
  std::string error;
  ASSERT_TRUE(platform::read_png(shot, back, error)) << error;
  EXPECT_EQ(back.pixels, noisy_picture().pixels);
  struct stat st {};
  ASSERT_EQ(::stat(shot.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(Screenshot, FullDeviceIsReportedAndStaysADevice) {
  // A node of the always-full device of our own, so that a fault cannot replace the system's.
  land1_test::TempDir dir("land1_shot_");
  const std::string full = dir.file("full");
  if (::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
    GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
  const int probe = ::open(full.c_str(), O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "devices cannot be opened here: " << std::strerror(errno);
  ::close(probe);
  std::string error;
  EXPECT_FALSE(platform::write_png(full, noisy_picture(), error));
  EXPECT_EQ(error, std::strerror(ENOSPC));
  struct stat st {};
  ASSERT_EQ(::stat(full.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(Screenshot, LinkIsFollowedAndStaysALink) {
  land1_test::TempDir dir("land1_shot_");
  const std::string real = dir.file("real.png"), link = dir.file("link.png");
  { std::ofstream(real) << "old"; }
  fs::create_symlink(real, link);
  std::string error;
  ASSERT_TRUE(platform::write_png(link, noisy_picture(), error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  platform::Picture back;
  ASSERT_TRUE(platform::read_png(real, back, error)) << error;
  EXPECT_EQ(back.width, 320);
}

}  // namespace
