// Runs made again from the recipes their captures keep (LAND1_REPLAY), headless.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/runtime/recipe_file.h"
#include "platform/screenshot/png_texts.h"
#include "platform/screenshot/screenshot.h"
#include "tests/support/gif_reader.h"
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

// A clip: LAND1_FROM starts the recording at a moment, LAND1_STOP ends it; its first frame is
// the screen at that moment, its last the screen at the stop, and its recipe names the range.
TEST_F(Replay, ClipRecordsFromItsMomentToItsStopAndReplaysToTheSameBytes) {
  const std::vector<std::string> recipe = {"LAND1_CLOCK=7", "LAND1_CAPTURE_SCALE=2"};
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.end(), recipe.begin(), recipe.end());
    return more;
  };
  const auto clip =
      run("5 10 5 5\n",
          with({"LAND1_FROM=8000", "LAND1_STOP=21000", "LAND1_RECORD=" + file("clip.gif")}));
  ASSERT_EQ(clip.status, 0) << clip.err;
  for (const char* moment : {"8000", "21000"})
    ASSERT_EQ(run("5 10 5 5\n", with({std::string("LAND1_STOP=") + moment,
                                      "LAND1_SCREENSHOT=" + file(moment + std::string(".png"))}))
                  .status,
              0);
  land1_test::GifAnimation gif;
  std::string error;
  ASSERT_TRUE(land1_test::read_gif(file("clip.gif"), gif, error)) << error;
  ASSERT_EQ(gif.comments.size(), 1u);
  EXPECT_NE(gif.comments[0].find(" from=8000 stop=21000"), std::string::npos) << gif.comments[0];
  ASSERT_GE(gif.frames.size(), 2u);
  const auto rgb = [&](const char* name) {
    platform::Picture p;
    EXPECT_TRUE(platform::read_png(file(name), p, error)) << error;
    std::vector<uint8_t> out;
    for (uint8_t v : p.pixels)
      for (int c = 0; c < 3; ++c) out.push_back(p.palette[std::size_t(3 * v + c)]);
    return out;
  };
  EXPECT_TRUE(gif.frames.front().rgb == rgb("8000.png")) << "the first frame is the moment";
  EXPECT_TRUE(gif.frames.back().rgb == rgb("21000.png")) << "the last frame is the stop";
  // The clip's recipe makes the same clip again.
  const auto again = replay(file("clip.gif"), {"LAND1_RECORD=" + file("again.gif")});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(contents(file("again.gif")), contents(file("clip.gif")));
}

// Moments it cannot use: one line and status 2, before the run (not a number, after the
// stop, beside a replay) or at its end (past it, with nothing recorded).
TEST_F(Replay, BadMomentsAreOneLineAndStatus2) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"LAND1_FROM=-5"},
       "land1: LAND1_FROM=-5: not usable; LAND1_FROM accepts a whole number of "
       "the program's draws\n"},
      {{"LAND1_FROM=1e3"},
       "land1: LAND1_FROM=1e3: not usable; LAND1_FROM accepts a whole number "
       "of the program's draws\n"},
      {{"LAND1_FROM=50", "LAND1_STOP=10"},
       "land1: LAND1_FROM=50: after LAND1_STOP=10; the moment shown first comes before the stop\n"},
      {{"LAND1_CLOCK=7", "LAND1_FROM=9000000", "LAND1_RECORD=" + file("none.gif")},
       "land1: LAND1_FROM=9000000: past the run's end (its last moment is 34793)\n"},
  };
  for (const auto& [env, line] : cases) {
    const auto r = run("5 10 5 5\n", env);
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_EQ(r.err, line);
  }
  EXPECT_FALSE(std::filesystem::exists(file("none.gif"))) << "nothing recorded";
  std::ofstream(file("recipe.txt")) << "LAND1 1.0.0 clock=7 answers=5,10,5,5 from=9\n";
  const auto beside = replay(file("recipe.txt"), {"LAND1_FROM=5"});
  EXPECT_EQ(beside.status, 2);
  EXPECT_NE(beside.err.find("LAND1_FROM and LAND1_STOP cannot be set with it"), std::string::npos)
      << beside.err;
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
