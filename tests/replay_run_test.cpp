// Runs made again from the recipes their captures keep (LAND1_REPLAY), headless.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/runtime/recipe_file.h"
#include "platform/screenshot/png_texts.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class Replay : public ::testing::Test {
 protected:
  land1_test::ProgramResult run(const std::string& input, std::vector<std::string> env) {
    env.push_back("LAND1_VIDEO=headless");
    return land1_test::run_program(LAND1_PROGRAM, LAND1_SOURCE_DIR, input, env);
  }
  // A replay of `capture` with no input of its own, the screenshot to `shot`.
  land1_test::ProgramResult replay(const std::string& capture, std::vector<std::string> env) {
    env.push_back("LAND1_REPLAY=" + capture);
    return run("", env);
  }
  std::string recipe_of(const std::string& png) {
    std::vector<std::string> texts;
    std::string error;
    std::FILE* f = std::fopen(png.c_str(), "rb");
    EXPECT_TRUE(f && platform::read_png_texts(f, platform::kRecipeKeyword, 4096, texts, error))
        << error;
    if (f) std::fclose(f);
    return texts.empty() ? "" : texts[0];
  }

  land1_test::TempDir temp{"land1_replay_"};
  std::string file(const std::string& name) { return temp.file(name); }
};

TEST_F(Replay, RunWithTheRealClockReplaysByteForByteFromItsPngGifOrRecipe) {
  const auto r =
      run("5 10 5 5\n", {"LAND1_SCREENSHOT=" + file("a.png"), "LAND1_RECORD=" + file("a.gif")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string recipe = recipe_of(file("a.png"));
  EXPECT_EQ(recipe.rfind("LAND1 " LAND1_VERSION " clock=", 0), 0u) << recipe;
  EXPECT_NE(recipe.find(" answers=5,10,5,5 keys="), std::string::npos) << recipe;
  EXPECT_EQ(recipe.find("stop="), std::string::npos) << "the program ended the run itself";

  const auto from_png = replay(file("a.png"), {"LAND1_SCREENSHOT=" + file("b.png")});
  EXPECT_EQ(from_png.status, 0) << from_png.err;
  EXPECT_EQ(from_png.out, r.out) << "the same dialogue";
  EXPECT_EQ(contents(file("b.png")), contents(file("a.png")));

  const auto from_gif = replay(file("a.gif"), {"LAND1_RECORD=" + file("b.gif")});
  EXPECT_EQ(from_gif.status, 0) << from_gif.err;
  EXPECT_EQ(contents(file("b.gif")), contents(file("a.gif")));

  std::ofstream(file("recipe.txt")) << recipe << "\n";
  const auto from_text = replay(file("recipe.txt"), {"LAND1_SCREENSHOT=" + file("c.png")});
  EXPECT_EQ(from_text.status, 0) << from_text.err;
  EXPECT_EQ(contents(file("c.png")), contents(file("a.png")));
}

TEST_F(Replay, CaptureInTheMiddleOfTheRunReplaysToItsMomentAndEndsThere) {
  const auto r = run("5 10 5 5\n", {"LAND1_STOP=20000", "LAND1_CAPTURE_SCALE=2",
                                    "LAND1_SCREENSHOT=" + file("mid.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(recipe_of(file("mid.png")).find(" stop=20000"), std::string::npos);
  const auto again =
      replay(file("mid.png"), {"LAND1_CAPTURE_SCALE=2", "LAND1_SCREENSHOT=" + file("again.png")});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(contents(file("again.png")), contents(file("mid.png")));
  // The whole run draws more.
  const auto whole =
      run("5 10 5 5\n", {"LAND1_CLOCK=" + recipe_of(file("mid.png")).substr(18, 10),
                         "LAND1_CAPTURE_SCALE=2", "LAND1_SCREENSHOT=" + file("w.png")});
  EXPECT_NE(contents(file("w.png")), contents(file("mid.png")));
}

TEST_F(Replay, FilesWithoutAUsableRecipeAreOneLineAndStatus2AndNothingRuns) {
  ASSERT_EQ(run("5 10 5 5\n", {"LAND1_CLOCK=1000", "LAND1_SCREENSHOT=" + file("a.png"),
                               "LAND1_RECORD=" + file("a.gif")})
                .status,
            0);
  const std::string png = contents(file("a.png"));
  // The recording with its comment (the last extension, before the trailer) cut out.
  const std::string gif = contents(file("a.gif"));
  const std::size_t comment = gif.rfind("\x21\xfe");
  ASSERT_NE(comment, std::string::npos);
  std::ofstream(file("plain.gif"), std::ios::binary) << gif.substr(0, comment) << ';';
  std::ofstream(file("cut.png"), std::ios::binary) << png.substr(0, png.find("tEXt") + 30);
  std::ofstream(file("other.txt")) << "plot 1.0.0 clock=1000\n";
  std::ofstream(file("order.txt")) << "LAND1 1.0.0 keys=9:q,3:x\n";
  std::ofstream(file("huge.txt")) << "LAND1 1.0.0 clock=123456789012345678901234567890\n";
  std::ofstream(file("words.txt")) << "hello\n";
  std::ofstream(file("nogif.gif"), std::ios::binary) << "GIF89a";
  const std::pair<std::string, std::string> cases[] = {
      {LAND1_SOURCE_DIR "/tests/golden/land1_5_10_5_5.png", "a PNG without a recipe"},
      {file("cut.png"), "not a readable PNG"},
      {file("other.txt"), "a recipe of plot, not of LAND1"},
      {file("order.txt"), "out of order"},
      {file("huge.txt"), "clock"},
      {file("words.txt"), "a damaged recipe"},
      {file("nogif.gif"), "not a readable GIF"},
      {file("plain.gif"), "a GIF without a recipe"},
      {file("missing.png"), "cannot read it"}};
  for (const auto& [path, why] : cases) {
    const auto r = replay(path, {});
    EXPECT_EQ(r.status, 2) << path;
    EXPECT_EQ(r.out, "") << path << ": nothing ran";
    EXPECT_EQ(r.err.rfind("land1: LAND1_REPLAY=" + path + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(why), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  const auto both = replay(file("a.png"), {"LAND1_CLOCK=5"});
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("cannot be set with it"), std::string::npos) << both.err;
}

}  // namespace
