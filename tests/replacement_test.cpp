#include "platform/screenshot/replacement.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "platform/screenshot/replace_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr uid_t kDaemon = 1;  // a third user, neither the folder's owner nor this one

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename());
  return names;
}

bool write_text(const std::string& path, const std::string& text, std::string& error) {
  return platform::replace_file(
      path,
      [&](std::FILE* f, std::string&) {
        return std::fwrite(text.data(), 1, text.size(), f) == text.size();
      },
      error);
}

// Runs `act` in a child process as user `uid` (group `gid`); true when it returned true.
bool as_user(uid_t uid, gid_t gid, const std::function<bool()>& act) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(2);
    ::_exit(act() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Replacement, WrittenAsLongAsNeededAndPutInPlaceOnlyOnCommit) {
  const land1_test::TempDir dir("land1_repl_");
  const std::string target = dir.file("movie.gif");
  { std::ofstream(target) << "old"; }
  ::chmod(target.c_str(), 06750);  // set-ID bits that a picture must not keep
  platform::Replacement r;
  std::string error;
  ASSERT_TRUE(r.open(target, error)) << error;
  for (int i = 0; i < 1000; ++i) std::fputs("frame ", r.file());
  std::fflush(r.file());
  EXPECT_EQ(contents(target), "old") << "untouched while written";
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"movie.gif"}) << "nothing beside it";
  ASSERT_TRUE(r.commit(error)) << error;
  EXPECT_EQ(r.file(), nullptr);
  EXPECT_EQ(contents(target).size(), 6000u);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u) << "the permissions kept, the set-ID bits dropped";
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"movie.gif"});
}

TEST(Replacement, AbandonedOrKilledLeavesTheOldFileAndNothingBeside) {
  const land1_test::TempDir dir("land1_repl_");
  const std::string target = dir.file("movie.gif");
  { std::ofstream(target) << "old"; }
  {
    platform::Replacement r;
    std::string error;
    ASSERT_TRUE(r.open(target, error)) << error;
    std::fputs("half a frame", r.file());
  }  // abandoned with its owner
  EXPECT_EQ(contents(target), "old");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"movie.gif"});

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    platform::Replacement r;
    std::string error;
    if (!r.open(target, error)) ::_exit(1);
    std::fputs("half a frame", r.file());
    std::fflush(r.file());
    if (::write(ready[1], "x", 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(contents(target), "old");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"movie.gif"});
}

TEST(Replacement, NewFileNeverReplacesOneMadeMeanwhile) {
  const land1_test::TempDir dir("land1_repl_");
  // The names after "a": "b", "c", then none.
  const auto next = [](const std::string& taken) -> std::optional<std::string> {
    if (taken == "a") return "b";
    if (taken == "b") return "c";
    return std::nullopt;
  };
  platform::Replacement r;
  std::string error;
  ASSERT_TRUE(r.open_new(dir.file("a"), next, error)) << error;
  std::fputs("mine", r.file());
  // Another process takes "a" and "b" while this file is written.
  { std::ofstream(dir.file("a")) << "theirs a"; }
  { std::ofstream(dir.file("b")) << "theirs b"; }
  ASSERT_TRUE(r.commit(error)) << error;
  EXPECT_EQ(r.placed(), dir.file("c"));
  EXPECT_EQ(contents(dir.file("a")), "theirs a");
  EXPECT_EQ(contents(dir.file("b")), "theirs b");
  EXPECT_EQ(contents(dir.file("c")), "mine");

  // Every name taken: nothing replaced, nothing left beside.
  ASSERT_TRUE(r.open_new(dir.file("a"), next, error)) << error;
  std::fputs("more", r.file());
  EXPECT_FALSE(r.commit(error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(r.placed(), "");
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"a", "b", "c"}));
  EXPECT_EQ(contents(dir.file("c")), "mine");

  // A name given to open() is replaced, as it always was.
  ASSERT_TRUE(r.open(dir.file("a"), error)) << error;
  std::fputs("replaced", r.file());
  ASSERT_TRUE(r.commit(error)) << error;
  EXPECT_EQ(r.placed(), dir.file("a"));
  EXPECT_EQ(contents(dir.file("a")), "replaced");
}

TEST(Replacement, TargetsThatAreNotFiles) {
  const land1_test::TempDir dir("land1_repl_");
  std::string error;
  // A folder is no target.
  EXPECT_FALSE(write_text(dir.path().string(), "x", error));
  EXPECT_EQ(error, std::strerror(EISDIR));
  EXPECT_FALSE(write_text(dir.file("no-such-folder/"), "x", error));
  // A link to nothing leads to where the file will be, and stays a link.
  const std::string dangling = dir.file("dangling.png");
  fs::create_symlink("later.png", dangling);
  ASSERT_TRUE(write_text(dangling, "picture", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(contents(dir.file("later.png")), "picture");
  // A pipe is written in place.
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string read_back;
  std::thread reader([&] { read_back = contents(fifo); });
  EXPECT_TRUE(write_text(fifo, "through the pipe", error)) << error;
  reader.join();
  EXPECT_EQ(read_back, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  // A character device too.
  EXPECT_TRUE(write_text("/dev/null", "nothing", error)) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(Replacement, BlockDeviceIsRefusedUntouched) {
  // A node of our own for the first loop device, so that a fault writes into nothing real.
  const land1_test::TempDir dir("land1_repl_");
  const std::string node = dir.file("disk");
  if (::mknod(node.c_str(), S_IFBLK | 0600, ::makedev(7, 0)) != 0)
    GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
  const std::string link = dir.file("shot.png");
  fs::create_symlink(node, link);
  for (const std::string& target : {node, link}) {
    std::string error;
    EXPECT_FALSE(write_text(target, "picture", error)) << target;
    EXPECT_EQ(error, "a block device is not written to");
  }
  EXPECT_TRUE(fs::is_block_file(node));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"disk", "shot.png"}));
}

// A folder that all may write, sticky like /tmp, and a file of this user's elsewhere.
struct SharedFolder {
  land1_test::TempDir root{"land1_shared_"};
  fs::path shared = root.path() / "shared";
  fs::path home = root.path() / "home";
  std::string victim = (home / ".bashrc").string();

  explicit SharedFolder(uid_t owner) {
    ::chmod(root.path().c_str(), 0755);
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    if (::chown(shared.c_str(), owner, owner == 0 ? 0 : kNogroup) != 0) ADD_FAILURE();
    fs::create_directory(home);
    ::chmod(home.c_str(), 0700);
    std::ofstream(victim) << "export PATH\n";
  }
  // A link made by `uid` in the shared folder, named `name`, to `to`.
  void plant(uid_t uid, const std::string& name, const std::string& to) const {
    const std::string at = (shared / name).string();
    ASSERT_TRUE(as_user(uid, kNogroup, [&] { return ::symlink(to.c_str(), at.c_str()) == 0; }));
  }
};

TEST(Replacement, LinkOfAnotherUserInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to act as a second user";
  // Whatever the system's setting for links in such folders says.
  const SharedFolder f(0);
  f.plant(kNobody, "shot.png", f.victim);
  f.plant(kNobody, "shots", f.home.string());
  for (const std::string& target :
       {(f.shared / "shot.png").string(), (f.shared / "shots" / ".bashrc").string(),
        (f.shared / "shots" / "new.png").string()}) {
    std::string error;
    EXPECT_FALSE(write_text(target, "PNG", error)) << target;
    EXPECT_EQ(error, "not following a link that another user made in a shared folder");
  }
  EXPECT_EQ(contents(f.victim), "export PATH\n");
  EXPECT_EQ(names_in(f.home), std::set<std::string>{".bashrc"});
  EXPECT_TRUE(fs::is_symlink(f.shared / "shot.png"));
}

TEST(Replacement, LinkOfThisUserOrTheFolderOwnerIsFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to act as a second user";
  const SharedFolder f(kNobody);  // the folder is nobody's
  f.plant(kNobody, "by-owner.png", (f.home / "a.png").string());
  f.plant(kDaemon, "by-other.png", (f.home / "b.png").string());
  ASSERT_EQ(::symlink((f.home / "c.png").c_str(), (f.shared / "by-me.png").c_str()), 0);
  std::string error;
  EXPECT_TRUE(write_text((f.shared / "by-owner.png").string(), "a", error)) << error;
  EXPECT_TRUE(write_text((f.shared / "by-me.png").string(), "c", error)) << error;
  EXPECT_FALSE(write_text((f.shared / "by-other.png").string(), "b", error));
  EXPECT_EQ(names_in(f.home), (std::set<std::string>{".bashrc", "a.png", "c.png"}));
}

TEST(Replacement, RootReplacingAUsersFileKeepsItTheUsers) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to own a file of another user";
  const land1_test::TempDir dir("land1_repl_");
  const std::string target = dir.file("shot.png");
  { std::ofstream(target) << "old"; }
  ASSERT_EQ(::chown(target.c_str(), kNobody, kNogroup), 0);
  ::chmod(target.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(write_text(target, "new", error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNogroup);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(contents(target), "new");
}

}  // namespace
