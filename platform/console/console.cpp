#include "platform/console/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/console/integer_reader.h"
#include "platform/console/line_editor.h"
#include "platform/console/teletype.h"
#include "platform/display/display.h"
#include "platform/runtime/runtime.h"

namespace platform {
namespace {

struct ConsoleState {
  bool capture = false;
  std::string captured;
  std::optional<std::string> test_input;
  std::unique_ptr<IntegerReader> reader;
};

ConsoleState& state() {
  static ConsoleState s;
  return s;
}

bool stdin_is_redirected() {
  struct stat st {};
  if (fstat(0, &st) != 0) return false;
  return S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

bool read_stdin(std::string& out) {
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(0, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, std::size_t(n));
      return true;
    }
    if (n == 0) return false;
    if (errno != EINTR) return false;
    check_signals();
  }
}

IntegerReader& reader() {
  ConsoleState& s = state();
  if (s.reader) return *s.reader;
  IntegerReader::Refill refill;
  if (s.test_input) {
    refill = [](std::string& out) {
      ConsoleState& st = state();
      if (!st.test_input || st.test_input->empty()) return false;
      out += *st.test_input;
      st.test_input->clear();
      return true;
    };
  } else if (display().uses_standard_streams() || stdin_is_redirected()) {
    refill = [](std::string& out) { return read_stdin(out); };
  } else {
    refill = [](std::string& out) { return edit_line(out); };
  }
  s.reader = std::make_unique<IntegerReader>(std::move(refill));
  return *s.reader;
}

}  // namespace

void put_text(std::string_view bytes) {
  ConsoleState& s = state();
  if (s.capture) s.captured.append(bytes);
  const bool on_screen = graphics_active();
  if (on_screen)
    for (char c : bytes) teletype(uint8_t(c));
  static const bool stdout_tty = isatty(1);
  if (!s.capture && (!on_screen || !stdout_tty || display().uses_standard_streams())) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    if (stdout_tty) std::fflush(stdout);
  }
}

void flush_output() { std::fflush(stdout); }

bool read_int(int16_t& value) {
  flush_output();
  return reader().read(value);
}

namespace testing_hooks {
void capture_console(bool capture) {
  state().capture = capture;
  state().captured.clear();
}
const std::string& console_text() { return state().captured; }
void set_console_input(std::string input) {
  state().test_input = std::move(input);
  state().reader.reset();
}
}  // namespace testing_hooks

}  // namespace platform
