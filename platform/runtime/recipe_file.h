#pragma once
// Where captures keep their run's recipe, and reading it back (LAND1_REPLAY): a PNG in a
// text chunk named "Recipe", a GIF in a comment extension after the last frame, a plain file
// as the recipe's line itself.

#include <string>

#include "platform/runtime/recipe.h"

namespace platform {

// The PNG text chunk's keyword.
inline constexpr const char* kRecipeKeyword = "Recipe";

// The recipe in the file at `path`, told apart by its first bytes. False with one line in
// `error` when the file cannot be read, holds no recipe, or its recipe is damaged.
bool read_recipe_file(const std::string& path, Recipe& recipe, std::string& error);

}  // namespace platform
