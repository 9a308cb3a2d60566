#pragma once
// The page's settings: its address's query (?speed=max&clock=1000) read as the environment,
// each variable by its name in lower case without the LAND1_ prefix.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/settings.h"

namespace platform::web {

// "?a=1&b=x%20y" to {a: "1", b: "x y"}; '+' is a space, a name without '=' has an empty value,
// the last of repeated names wins, a broken %-escape and %00 stay as they are.
std::map<std::string, std::string> parse_query(std::string_view query);

// The query's value for a variable: LAND1_SPEED reads "speed". LAND1_SCREENSHOT reads
// nothing, since a page writes no files (its screenshot button saves the screen).
const char* query_value(const std::map<std::string, std::string>& query, const char* variable);

// One line for each of the query's names that neither the settings nor the page itself read
// ("sped is not one of the page's settings; did you mean speed?"), in the query's sorted order.
std::vector<std::string> unknown_key_notes(const std::map<std::string, std::string>& query);

// A page hands its files to the user as downloads: a recording's name (record=NAME) is a
// file name ending in .gif, never a path. Empty when `settings` keep to that, else the one
// line saying why not (naming LAND1_RECORD, as the program's refusals name their variable):
// a slash or backslash, a control character or broken UTF-8, a device's name (con, nul,
// com1, ...) or more than 255 bytes.
std::string page_settings_refusal(const Settings& settings);

}  // namespace platform::web
