#pragma once
// A run's recipe: what a run took from outside (the clock, the integer input, the keys) so
// that it can be run again exactly, in one line of text:
//
//   LAND1 1.0.0 clock=1766620000 answers=5,10,5,5 keys=84211:q stop=25000
//
// The program's name and version, then fields: clock= the seconds time() returned (with
// exact=no when it returned another value later), answers= the integers read (empty when the
// first read already failed), keys= the keys the program took in LAND1_KEYS's notation (poll
// numbers never decrease), from= the moment shown first (a page opens paused there, a
// recording starts there), stop= for a capture in the middle of a run the program's draws
// until then. Fields a run did not use are left out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/settings.h"

namespace platform {

struct Recipe {
  std::string program, version;
  std::optional<int64_t> clock;
  bool exact = true;  // the clock read the same value throughout
  std::optional<std::vector<int16_t>> answers;
  std::vector<ScriptedKey> keys;
  std::optional<uint64_t> from;
  std::optional<uint64_t> stop;
  bool operator==(const Recipe&) const;
};

// The recipe's line (no line break).
std::string recipe_text(const Recipe& recipe);

// The recipe's fields as a page address's query, URL-escaped, without the '?' (the program
// is the page's own): clock=1000&answers=5,10,5,5&keys=84211:q.
std::string recipe_query(const Recipe& recipe);

// Reads a recipe's line; spaces and tabs around and between the fields are free, line breaks
// only around the line. False with the reason in `error` (one line, no value quoted) when the
// text is not a recipe: another byte below 0x20, a second line, a version that is not whole
// numbers joined by dots.
bool parse_recipe(std::string_view text, Recipe& recipe, std::string& error);

}  // namespace platform
