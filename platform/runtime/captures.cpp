#include "platform/runtime/captures.h"

#include <cstdio>

#include "platform/runtime/capture_names.h"
#include "platform/runtime/recipe_file.h"
#include "platform/runtime/settings.h"
#include "platform/screenshot/capture_scale.h"
#include "platform/screenshot/screenshot.h"

namespace platform {

void Captures::start_recording(const std::string& path, const FrameView& first, uint64_t paced) {
  std::string error;
  if (!file_.open(path, error) ||
      !recorder_.start(file_.file(), first, recording_scale(scale_, first.size), error)) {
    file_.abandon();
    failed(path, error, "record");
    return;
  }
  recorder_.time().pixels(paced, 0);  // counting starts here
  path_ = path;
}

void Captures::stop_recording(const FrameView& last, uint64_t paced, uint64_t speed,
                              const std::string& recipe) {
  if (!recorder_.active()) return;
  recorder_.time().pixels(paced, speed);
  recorder_.set_comment(recipe);
  std::string error;
  const bool ok = recorder_.finish(last, error) && file_.commit(error);
  file_.abandon();
  if (!ok) return failed(path_, error);
  wrote(path_);
}

void Captures::screenshot(const FrameView& frame, const std::string& recipe) {
  const auto name = free_name("png");
  if (!name) return;
  std::string error;
  if (write_png(*name, scaled_picture(to_picture(frame), screenshot_scale(scale_)),
                {{kRecipeKeyword, recipe}}, error))
    wrote(*name);
  else
    failed(*name, error);
}

void Captures::toggle_recording(const FrameView& frame, uint64_t paced, uint64_t speed,
                                const std::string& recipe) {
  if (recorder_.active()) return stop_recording(frame, paced, speed, recipe);
  const auto name = free_name("gif");
  if (!name) return;
  start_recording(*name, frame, paced);
}

std::optional<std::string> Captures::free_name(const char* extension) {
  auto name = next_free_name(extension);
  if (!name) {
    std::fprintf(stderr, "land1: no free land1-NNNN.%s name left in this folder\n", extension);
    failed_ = true;
  }
  return name;
}

void Captures::failed(const std::string& path, const std::string& error, const char* verb) {
  std::fprintf(stderr, "land1: cannot %s %s: %s\n", verb,
               printable_value(path, kShownPathLength).c_str(), error.c_str());
  failed_ = true;
}

void Captures::wrote(const std::string& path) {
  if (captured_) captured_(path);
  written_ = path;
  const std::size_t slash = written_.rfind('/');
  if (slash != std::string::npos) written_.erase(0, slash + 1);
  written_until_ = Clock::now() + std::chrono::seconds(2);
}

}  // namespace platform
