// The installation as a user meets it: LAND1 started from an empty folder finds its palette in
// the installed data folder; the files a desktop, man and other programs look for are there.

#include <elf.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "tests/support/golden.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using land1_test::run_command;

const fs::path kPrefix = LAND1_INSTALLED;
const std::string kLand1 = (kPrefix / "bin" / "land1").string();

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class InstalledProgram : public ::testing::Test {
 protected:
  land1_test::TempDir temp{"land1_installed_"};
  std::string shot = temp.file("shot.png");
};

TEST_F(InstalledProgram, FromAnEmptyFolderDrawsTheGoldenLandscape) {
  const auto r =
      run_command({kLand1}, temp.path().string(), "5 10 5 5\n",
                  {"LAND1_VIDEO=headless", "LAND1_CLOCK=1000", "LAND1_SCREENSHOT=" + shot});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "") << "the palette was found in share/land1";
  EXPECT_TRUE(land1_test::matches_golden(
      shot, std::string(LAND1_SOURCE_DIR) + "/tests/golden/land1_5_10_5_5.png"));
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), {}), 1)
      << "nothing but the screenshot is written to the current folder";
}

TEST_F(InstalledProgram, HelpVersionAndABadArgument) {
  const auto help = run_command({kLand1, "--help"}, temp.path().string(), "", {});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: land1"), std::string::npos);
  const auto version = run_command({kLand1, "--version"}, temp.path().string(), "", {});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "land1 " LAND1_VERSION "\n");
  const auto bad = run_command({kLand1, "--verbose"}, temp.path().string(), "", {});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
}

TEST_F(InstalledProgram, TheExamplesRunUnderTheirInstalledNames) {
  for (const char* name : {"land1-plot", "land1-widgets", "land1-cube"}) {
    const auto r = run_command({(kPrefix / "bin" / name).string()}, temp.path().string(), "",
                               {"LAND1_VIDEO=headless", "LAND1_SCREENSHOT=" + shot});
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_TRUE(fs::exists(shot)) << name;
    fs::remove(shot);
  }
}

// Every setting the platform reads is in the usage and in the manual page.
TEST_F(InstalledProgram, UsageAndManualNameEverySetting) {
  const std::string source = contents(fs::path(LAND1_SOURCE_DIR) / "platform/runtime/settings.cpp");
  std::set<std::string> names;
  for (std::size_t at = source.find("LAND1_"); at != std::string::npos;
       at = source.find("LAND1_", at + 1)) {
    std::size_t end = at + 6;
    while (end < source.size() && (std::isupper(uint8_t(source[end])) || source[end] == '_')) ++end;
    names.insert(source.substr(at, end - at));
  }
  ASSERT_GE(names.size(), 6u) << "the settings are read in settings.cpp";

  const auto help = run_command({kLand1, "--help"}, temp.path().string(), "", {});
  const auto manual =
      run_command({"gzip", "-dc", (kPrefix / "share/man/man6/land1.6.gz").string()}, ".", "", {});
  ASSERT_EQ(manual.status, 0) << "the manual page is compressed with gzip";
  for (const auto& name : names) {
    EXPECT_NE(help.out.find(name), std::string::npos) << name << " missing in --help";
    EXPECT_NE(manual.out.find(".BR " + name), std::string::npos)
        << name << " missing in the manual";
  }
  for (const char* section : {".SH SYNOPSIS", ".SH ENVIRONMENT", ".SH FILES", ".SH EXIT STATUS",
                              ".SH EXAMPLES", "Numero di magneti", "Esc"})
    EXPECT_NE(manual.out.find(section), std::string::npos) << section;
}

// The width and height from a PNG's header.
std::pair<uint32_t, uint32_t> png_size(const fs::path& path) {
  const std::string data = contents(path);
  if (data.size() < 24 || data.compare(1, 3, "PNG") != 0) return {0, 0};
  auto word = [&](std::size_t at) {
    return uint32_t(uint8_t(data[at])) << 24 | uint32_t(uint8_t(data[at + 1])) << 16 |
           uint32_t(uint8_t(data[at + 2])) << 8 | uint32_t(uint8_t(data[at + 3]));
  };
  return {word(16), word(20)};
}

TEST(Installation, HasTheDesktopEntryAndIconsOfTheSizesTheirFoldersName) {
  if (!LAND1_DESKTOP_ENTRY) {
    EXPECT_FALSE(fs::exists(kPrefix / "share/applications/land1.desktop"))
        << "no entry for a window this build cannot open";
    GTEST_SKIP() << "built without the window";
  }
  const std::string entry = contents(kPrefix / "share/applications/land1.desktop");
  for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=land1\n",
                           "\nIcon=land1\n", "\nTerminal=false\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  int icons = 0;
  for (const auto& folder : fs::directory_iterator(kPrefix / "share/icons/hicolor")) {
    const fs::path icon = folder.path() / "apps" / "land1.png";
    const auto [w, h] = png_size(icon);
    EXPECT_EQ(folder.path().filename().string(), std::to_string(w) + "x" + std::to_string(h))
        << icon;
    ++icons;
  }
  EXPECT_GE(icons, 1);
}

// The section names of a 64-bit ELF file (empty when it is none).
std::set<std::string> elf_sections(const fs::path& path) {
  const std::string data = contents(path);
  std::set<std::string> names;
  Elf64_Ehdr header;
  if (data.size() < sizeof header || data.compare(0, 4, ELFMAG) != 0) return names;
  std::memcpy(&header, data.data(), sizeof header);
  auto section = [&](std::size_t i) {
    Elf64_Shdr s{};
    const std::size_t at = header.e_shoff + i * sizeof s;
    if (at + sizeof s <= data.size()) std::memcpy(&s, data.data() + at, sizeof s);
    return s;
  };
  const Elf64_Shdr strings = section(header.e_shstrndx);
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const std::size_t at = strings.sh_offset + section(i).sh_name;
    if (at < data.size()) names.insert(data.c_str() + at);
  }
  return names;
}

// As the package does: no symbols or debugging information in the programs, none of the
// latter in the libraries, without --strip. (A build with -DLAND1_INSTALL_STRIP=OFF keeps them.)
TEST(Installation, ProgramsAndLibrariesAreStripped) {
  if (!LAND1_INSTALL_STRIP) GTEST_SKIP() << "built with LAND1_INSTALL_STRIP=OFF";
  std::vector<fs::path> programs;
  for (const char* name : {"land1", "land1-plot", "land1-widgets", "land1-cube"})
    programs.push_back(kPrefix / "bin" / name);
  // The program's own modules (the window display), where this build has them.
  if (fs::is_directory(kPrefix / LAND1_LIBDIR / "land1"))
    for (const auto& module : fs::directory_iterator(kPrefix / LAND1_LIBDIR / "land1"))
      programs.push_back(module.path());
  for (const fs::path& program : programs) {
    const auto sections = elf_sections(program);
    ASSERT_TRUE(sections.count(".text")) << program << " is a program";
    EXPECT_FALSE(sections.count(".symtab")) << program;
    EXPECT_FALSE(sections.count(".debug_info")) << program;
  }
  const auto library = contents(kPrefix / LAND1_LIBDIR / "libland1_platform.a");
  ASSERT_FALSE(library.empty());
  EXPECT_EQ(library.find(".debug_info"), std::string::npos) << "the platform library";
}

TEST(Installation, HasTheLibrariesForOtherPrograms) {
  for (const char* file :
       {"include/land1/graph/graph.h", "include/land1/pro/pro.h", "include/land1/mouse/mouse.h",
        "include/land1/platform/graphics/graphics_library.h", "include/land1/platform/pc.h",
        LAND1_LIBDIR "/cmake/LAND1/LAND1Config.cmake",
        LAND1_LIBDIR "/cmake/LAND1/LAND1ConfigVersion.cmake", LAND1_LIBDIR "/pkgconfig/land1.pc",
        "share/land1/m_graph.pal", "share/doc/land1/copyright"})
    EXPECT_TRUE(fs::is_regular_file(kPrefix / file)) << file;
  EXPECT_FALSE(fs::exists(kPrefix / "include/land1/platform/test_access"))
      << "the tests' access stays private";
  if (LAND1_REFERENCE) {
    EXPECT_TRUE(fs::is_regular_file(kPrefix / "share/doc/land1/html/index.html"))
        << "the reference, built with doxygen, is installed";
  }
}

}  // namespace
