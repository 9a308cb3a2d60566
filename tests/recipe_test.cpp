#include "platform/runtime/recipe.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/runtime/recipe_file.h"
#include "platform/screenshot/screenshot.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Recipe;

Recipe parsed(const std::string& text) {
  Recipe r;
  std::string error;
  EXPECT_TRUE(platform::parse_recipe(text, r, error)) << text << ": " << error;
  return r;
}

TEST(Recipe, LineAndQueryOfEveryField) {
  Recipe r;
  r.program = "LAND1";
  r.version = "1.0.0";
  r.clock = 1766620000;
  r.exact = false;
  r.answers = std::vector<int16_t>{5, -10, 5, 5};
  r.keys = {{7, 'q'}, {9, 0}, {9, 0x1f}, {12, ','}, {12, ' '}, {13, 27}, {14, '&'}};
  r.from = 8000;
  r.stop = 25000;
  EXPECT_EQ(platform::recipe_text(r),
            "LAND1 1.0.0 clock=1766620000 exact=no answers=5,-10,5,5 "
            "keys=7:q,9:0x00,9:0x1f,12:comma,12:space,13:esc,14:& from=8000 stop=25000");
  EXPECT_EQ(platform::recipe_query(r),
            "clock=1766620000&exact=no&answers=5,-10,5,5&"
            "keys=7:q,9:0x00,9:0x1f,12:comma,12:space,13:esc,14:%26&from=8000&stop=25000");
  EXPECT_EQ(parsed(platform::recipe_text(r)), r) << "the line reads back as it was";
}

TEST(Recipe, FieldsARunDidNotUseAreLeftOutAndSpacingIsFree) {
  Recipe r;
  r.program = "LAND1";
  r.version = "1.0.0";
  EXPECT_EQ(platform::recipe_text(r), "LAND1 1.0.0");
  r.answers = std::vector<int16_t>{};
  EXPECT_EQ(platform::recipe_text(r), "LAND1 1.0.0 answers=");
  const Recipe p = parsed("\n  LAND1\t1.0.0   keys=5:x   clock=3 \r\n");
  EXPECT_EQ(p.clock, 3);
  ASSERT_EQ(p.keys.size(), 1u);
  EXPECT_EQ(p.keys[0].key, 'x');
  EXPECT_FALSE(p.answers);
  EXPECT_TRUE(p.exact);
}

TEST(Recipe, DamagedRecipesAreRefusedWithOneLine) {
  const char* bad[] = {"",
                       "LAND1",
                       "LAND1 1.0.0 clock",
                       "LAND1 1.0.0 clock=99999999999999999999",
                       "LAND1 1.0.0 clock=9223372036854775808",
                       "LAND1 1.0.0 clock=-5",
                       "LAND1 1.0.0 clock=1 clock=1",
                       "LAND1 1.0.0 keys=5:q,3:x",
                       "LAND1 1.0.0 keys=",
                       "LAND1 1.0.0 keys=0:q",
                       "LAND1 1.0.0 answers=32768",
                       "LAND1 1.0.0 answers=5;6",
                       "LAND1 1.0.0 exact=yes",
                       "LAND1 1.0.0 stop=x",
                       "LAND1 1.0.0 from=-1",
                       "LAND1 1.0.0 from=9223372036854775808",
                       "LAND1 1.0.0 speed=max",
                       "LAND1 1.0.0 =5"};
  for (const char* text : bad) {
    Recipe r;
    std::string error;
    EXPECT_FALSE(platform::parse_recipe(text, r, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(error.find('\n'), std::string::npos) << text;
  }
}

TEST(RecipeFile, PngTextChunkAndPlainTextReadBack) {
  land1_test::TempDir temp{"land1_recipe_"};
  const std::string line = "LAND1 1.0.0 clock=1000 answers=5,10,5,5 keys=44551:esc";
  platform::Picture picture;
  picture.width = 2;
  picture.height = 2;
  picture.pixels = {1, 2, 3, 4};
  std::string error;
  const std::string png = temp.file("a.png");
  ASSERT_TRUE(platform::write_png(png, picture, {{platform::kRecipeKeyword, line}}, error));
  Recipe r;
  ASSERT_TRUE(platform::read_recipe_file(png, r, error)) << error;
  EXPECT_EQ(platform::recipe_text(r), line);
  platform::Picture back;
  ASSERT_TRUE(platform::read_png(png, back, error)) << error;
  EXPECT_EQ(back.pixels, picture.pixels);

  const std::string text = temp.file("recipe.txt");
  std::ofstream(text) << line << "\n";
  ASSERT_TRUE(platform::read_recipe_file(text, r, error)) << error;
  EXPECT_EQ(platform::recipe_text(r), line);

  // The PNG cut inside its text chunk, and one without any recipe.
  std::ifstream in(png, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const std::size_t chunk = bytes.find("tEXt");
  ASSERT_NE(chunk, std::string::npos);
  std::ofstream(temp.file("cut.png"), std::ios::binary) << bytes.substr(0, chunk + 20);
  EXPECT_FALSE(platform::read_recipe_file(temp.file("cut.png"), r, error));
  ASSERT_TRUE(platform::write_png(temp.file("plain.png"), picture, error));
  EXPECT_FALSE(platform::read_recipe_file(temp.file("plain.png"), r, error));
  EXPECT_EQ(error, "a PNG without a recipe");
}

}  // namespace
