// Data files by bare name: the current folder, then the search folders, for reading only.

#include "platform/crt/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::open_data_file;

// Runs in an empty current folder `here` with two search folders, `first` and `second`.
class DataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& d : {here, first, second}) fs::create_directory(d);
    fs::current_path(here);
  }
  void TearDown() override { fs::current_path(old); }

  static void put(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // What open_data_file(name, mode) reads; "(none)" when nothing was opened.
  std::string read(const char* name, const char* mode = "r") {
    std::FILE* f = open_data_file(name, mode, {first, second});
    if (!f) return "(none)";
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
    std::fclose(f);
    return text;
  }

  fs::path old = fs::current_path();
  land1_test::TempDir temp{"land1_data_file_"};
  fs::path here = temp.path() / "here", first = temp.path() / "first",
           second = temp.path() / "second";
};

TEST_F(DataFile, ReadingSearchesTheCurrentFolderThenEachFolderInTurn) {
  put(second / "a.pal", "second");
  EXPECT_EQ(read("a.pal"), "second");
  EXPECT_EQ(read("a.pal", "rb"), "second");
  put(first / "a.pal", "first");
  EXPECT_EQ(read("a.pal"), "first");
  put(here / "a.pal", "here");
  EXPECT_EQ(read("a.pal"), "here");
}

TEST_F(DataFile, MissingEverywhereFailsWithENOENT) {
  errno = 0;
  EXPECT_EQ(open_data_file("none.pal", "r", {first, second}), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(DataFile, OnlyBareNamesAreSearched) {
  fs::create_directory(first / "sub");
  put(first / "sub" / "a.pal", "nested");
  for (const char* name : {"sub/a.pal", "./sub/a.pal", ""})
    EXPECT_EQ(read(name), "(none)") << '"' << name << '"';
  // A name with a folder part is still opened as given.
  EXPECT_EQ(read((first / "sub" / "a.pal").c_str()), "nested");
}

TEST_F(DataFile, AFolderOfTheNameIsPassedOverForTheNextFile) {
  fs::create_directory(first / "a.pal");
  put(second / "a.pal", "second");
  EXPECT_EQ(read("a.pal"), "second");
}

TEST_F(DataFile, AnythingButARegularFileCountsAsNotThere) {
  // A folder, a pipe nobody writes to (which must not hang), a device.
  fs::create_directory(here / "dir.pal");
  ASSERT_EQ(::mkfifo((here / "fifo.pal").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", here / "zero.pal");
  for (const char* name : {"dir.pal", "fifo.pal", "zero.pal"}) {
    errno = 0;
    EXPECT_EQ(read(name), "(none)") << name;
    EXPECT_EQ(errno, ENOENT) << name;
    put(second / name, "second");
    EXPECT_EQ(read(name), "second") << name << ": passed over for the next folder's";
  }
  for (const char* name : {".", "..", "/dev/zero", "/dev/null", "/tmp"}) {
    EXPECT_EQ(read(name), "(none)") << name;
    EXPECT_EQ(read(name, "rb"), "(none)") << name;
  }
}

TEST_F(DataFile, WritingIsNeverRedirected) {
  put(first / "out.pal", "kept");
  for (const char* mode : {"w", "wb", "a", "w+"}) {
    std::FILE* f = open_data_file("out.pal", mode, {first, second});
    ASSERT_NE(f, nullptr) << mode;
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_EQ(contents(here / "out.pal"), "new") << mode;
    fs::remove(here / "out.pal");
  }
  for (const char* mode : {"r+", "rb+", "r+b"})
    EXPECT_EQ(read("out.pal", mode), "(none)") << mode << " may write: the current folder only";
  EXPECT_EQ(contents(first / "out.pal"), "kept");
}

TEST_F(DataFile, AFileHereThatCannotBeOpenedIsAnErrorNotAReasonToLookElsewhere) {
  put(first / "a.pal", "first");
  fs::create_symlink("a.pal", here / "a.pal");  // a loop: there, but it cannot be opened
  errno = 0;
  EXPECT_EQ(read("a.pal"), "(none)");
  EXPECT_EQ(errno, ELOOP);
  if (geteuid() == 0) return;  // root reads every file
  fs::remove(here / "a.pal");
  put(here / "a.pal", "here");
  fs::permissions(here / "a.pal", fs::perms::none);
  errno = 0;
  EXPECT_EQ(read("a.pal"), "(none)");
  EXPECT_EQ(errno, EACCES);
}

TEST(DataSearchFolders, AreTheProgramsFolderThenShareBesideIt) {
  using Folders = std::vector<fs::path>;
  EXPECT_EQ(platform::data_search_folders("/opt/land1/bin/land1"),
            (Folders{"/opt/land1/bin", "/opt/land1/share/land1"}));
  EXPECT_EQ(platform::data_search_folders("/land1"), (Folders{"/", "/share/land1"}));
  EXPECT_EQ(platform::data_search_folders("land1"), Folders{});
  const Folders own = platform::data_search_folders();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0], fs::canonical("/proc/self/exe").parent_path());
}

}  // namespace
