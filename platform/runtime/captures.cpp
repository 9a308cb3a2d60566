#include "platform/runtime/captures.h"

#include <cerrno>
#include <cstdio>

#include "platform/runtime/capture_names.h"
#include "platform/runtime/recipe_file.h"
#include "platform/runtime/settings.h"
#include "platform/screenshot/capture_scale.h"
#include "platform/screenshot/screenshot.h"

namespace platform {

namespace {

// A hot key's picture takes its name only if no file has it, and the next free one while it is
// taken: pictures of runs in one folder at the same moment never overwrite one another.
Replacement::NextName next_capture_name() {
  return [](const std::string& taken) { return free_name_after(taken); };
}

}  // namespace

void Captures::start_recording(const std::string& path, const FrameView& first, uint64_t paced,
                               bool named_here) {
  std::string error;
  const bool opened =
      named_here ? file_.open_new(path, next_capture_name(), error) : file_.open(path, error);
  if (!opened ||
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
  path_ = file_.placed();
  wrote(path_);
}

void Captures::screenshot(const FrameView& frame, const std::string& recipe) {
  const auto name = free_name("png");
  if (!name) return;
  std::string error;
  Replacement file;
  errno = 0;  // the writer's reason, where it has only errno
  if (file.open_new(*name, next_capture_name(), error) &&
      write_png(file.file(), scaled_picture(to_picture(frame), screenshot_scale(scale_)),
                {{kRecipeKeyword, recipe}}, error) &&
      file.commit(error))
    wrote(file.placed());
  else
    failed(*name, error);
}

void Captures::toggle_recording(const FrameView& frame, uint64_t paced, uint64_t speed,
                                const std::string& recipe) {
  if (recorder_.active()) return stop_recording(frame, paced, speed, recipe);
  const auto name = free_name("gif");
  if (!name) return;
  start_recording(*name, frame, paced, true);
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
