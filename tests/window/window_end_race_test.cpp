// A SIGTERM that arrives while the desktop's X server goes away ends the program within a
// bounded time, whichever of the two comes first, at the dialogue and during the magnets.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tests/window/process.h"
#include "tests/window/window_search.h"
#include "tests/window/xvfb.h"

// For a program built with the sanitizers: leaks of system libraries only.
#define LAND1_LSAN_OPTIONS \
  "suppressions=" LAND1_SOURCE_DIR "/tests/lsan_suppressions.txt:print_suppressions=0"

namespace {

enum class Order { together, server_first, signal_first };

struct Case {
  const char* name;
  Order order;
  bool magnets;       // during the magnet run, else at the dialogue
  const char* speed;  // LAND1_SPEED, or empty for the default
};

TEST(WindowEndRace, SigtermAsTheServerGoesAwayEndsWithinThreeSeconds) {
  if (!land1_test::Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed: no window tests";
  if (land1_test::shell_output("command -v xdotool").empty())
    GTEST_SKIP() << "xdotool is not installed: no window tests";
  const Case cases[] = {
      {"together at the dialogue", Order::together, false, ""},
      {"server first at the dialogue", Order::server_first, false, ""},
      {"signal first at the dialogue", Order::signal_first, false, ""},
      {"together during the magnets", Order::together, true, ""},
      {"server first during the magnets", Order::server_first, true, "max"},
      {"signal first during the magnets", Order::signal_first, true, "max"},
      {"together during the magnets at full speed", Order::together, true, "max"},
  };
  land1_test::TempDir temp{"land1_end_race_"};
  for (int round = 0; round < 35; ++round) {
    const Case& c = cases[round % std::size(cases)];
    SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round + 1));
    land1_test::Xvfb xvfb;
    ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
    ::setenv("DISPLAY", xvfb.display().c_str(), 1);  // for xdotool
    std::vector<std::string> env = {"DISPLAY=" + xvfb.display(), "LAND1_VIDEO=window",
                                    "LAND1_SCALE=1", "LSAN_OPTIONS=" LAND1_LSAN_OPTIONS};
    if (c.magnets) env.push_back("LAND1_ANSWERS=50 10 50 5");
    if (*c.speed) env.push_back(std::string("LAND1_SPEED=") + c.speed);
    // Killed (-9) and reaped at the end of the round if it is still there.
    land1_test::Process program(LAND1_PROGRAM, LAND1_SOURCE_DIR, env, temp.file("land1"));
    const std::string window =
        land1_test::find_window("--onlyvisible --pid " + std::to_string(program.pid()));
    ASSERT_FALSE(window.empty()) << "no window appeared; stderr: " << program.err();
    // The answers typed and the magnets at work; the gap between the two varies a little.
    if (c.magnets) std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const auto gap = std::chrono::milliseconds(round % 3 * 5);
    if (c.order == Order::signal_first) {
      ::kill(program.pid(), SIGTERM);
      std::this_thread::sleep_for(gap);
      xvfb.kill_now();
    } else if (c.order == Order::server_first) {
      xvfb.kill_now();
      std::this_thread::sleep_for(gap);
      ::kill(program.pid(), SIGTERM);
    } else {
      ::kill(program.pid(), SIGTERM);
      xvfb.kill_now();
    }
    int status = -1;
    if (!program.wait(3000, status)) {
      ADD_FAILURE() << "the program hung; stderr: " << program.err();
      continue;
    }
    // A lost desktop ends with 0, a SIGTERM with 128 + 15: whichever the program saw first.
    EXPECT_TRUE(status == 0 || status == 128 + SIGTERM) << "status " << status;
    const std::string err = program.err();
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
    if (!err.empty()) {
      EXPECT_NE(err.find("lost the connection to the desktop"), std::string::npos) << err;
    }
  }
}

}  // namespace
