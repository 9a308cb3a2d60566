#pragma once
// Which LAND1_ variables LAND1 reads, and the one line for a name that is none of them: a
// misspelt setting would otherwise be ignored without a word.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Every variable the platform's settings read (LAND1_VIDEO, LAND1_SPEED, ...), in the order
// they are read.
const std::vector<std::string>& platform_setting_names();

// The name of `known` nearest to `name`, case ignored, when it is near enough to be a slip of
// the keyboard (a letter left out, added, changed, or two swapped count one each; one name the
// beginning of the other counts too); empty when none is. The first of equally near ones.
std::string nearest_name(std::string_view name, const std::vector<std::string>& known);

// "SHOWN is not WHAT; did you mean NEAREST?", or without the question when `nearest` is empty.
std::string not_a_setting(std::string_view shown, std::string_view nearest,
                          std::string_view what = "a setting");

// One line for each LAND1_ variable of `environment` ("NAME=value" entries, ending in a null)
// that nothing of LAND1 reads, in the environment's order: the nearest setting named, or where
// the settings are listed.
std::vector<std::string> unknown_variable_notes(const char* const* environment);

}  // namespace platform
