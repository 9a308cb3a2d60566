#include "platform/console/integer_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds the input one line per refill, as a terminal or pipe would, and counts refills.
struct Lines {
  std::vector<std::string> lines;
  std::size_t next = 0;
  platform::IntegerReader reader{[this](std::string& out) {
    if (next == lines.size()) return false;
    out += lines[next++];
    return true;
  }};
};

struct ReadCase {
  const char* name;  // the test's name: letters and digits only
  std::vector<std::string> input;
  std::vector<int> expected;  // the values read, in order; a failed read ends the list
};

class IntegerReaderCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IntegerReaderCases, ReadsValuesInOrder) {
  Lines in{GetParam().input};
  std::vector<int> got;
  for (int i = 0; i < 8; ++i) {
    int16_t v = 1234;
    if (!in.reader.read(v)) {
      EXPECT_EQ(v, 1234) << "a failed read leaves its variable";
      break;
    }
    got.push_back(v);
  }
  EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Notation, IntegerReaderCases,
    ::testing::Values(ReadCase{"Octal", {"010\n"}, {8}}, ReadCase{"Hex", {"0x1F\n"}, {31}},
                      ReadCase{"HexCapitalX", {"0X1f\n"}, {31}}, ReadCase{"Minus", {"-7\n"}, {-7}},
                      ReadCase{"Plus", {"+12\n"}, {12}},
                      ReadCase{"WrapsTo16Bits", {"70000\n"}, {4464}},
                      ReadCase{"NegativeWrapsTo16Bits", {"-70000\n"}, {-4464}},
                      ReadCase{"OnePastTheLargest", {"32768\n"}, {-32768}},
                      ReadCase{"WrapsPast32Bits", {"4294967297\n"}, {1}},
                      ReadCase{"OctalEndsAtAnEight", {"08\n"}, {0, 8}},
                      ReadCase{"HexWithoutDigitsIsZero", {"0xg\n"}, {0}},
                      ReadCase{"FourOnOneLine", {"5 10 5 5\n"}, {5, 10, 5, 5}},
                      ReadCase{"BlankLinesAreSkipped", {"\n", "   \t\n", "42\n"}, {42}},
                      ReadCase{"LettersEndANumber", {"12abc\n"}, {12}},
                      ReadCase{"LettersFail", {"abc\n", "5\n"}, {}},
                      ReadCase{"ALoneSignFails", {"-\n5\n"}, {}}, ReadCase{"NoLineEnd", {"7"}, {7}},
                      ReadCase{"NoInput", {}, {}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(IntegerReader, FailureIsStickyAndDoesNotWaitForMoreInput) {
  Lines in{{"abc\n", "5\n", "6\n"}};
  int16_t v = 3;
  EXPECT_FALSE(in.reader.read(v));
  const std::size_t refills = in.next;
  EXPECT_FALSE(in.reader.read(v));
  EXPECT_FALSE(in.reader.read(v));
  EXPECT_EQ(v, 3);
  EXPECT_EQ(in.next, refills) << "later reads fail at once";
}

TEST(IntegerReader, StopsAtTheLineWithTheNumber) {
  Lines in{{"\n", "9\n", "never asked for\n"}};
  int16_t v = 0;
  ASSERT_TRUE(in.reader.read(v));
  EXPECT_EQ(v, 9);
  EXPECT_EQ(in.next, 2u) << "reading 9 must not wait for a further line";
}

}  // namespace
