/*
 * Text fans out from put_text to a capture buffer, the graphics screen and standard output, as the
 * current state asks. Integers come through read_int, which parses from one IntegerReader built at
 * the first read and kept in the console state, so the input source is chosen once and stays until
 * that reader is dropped.
 */
#include "platform/console/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/console/answers.h"
#include "platform/console/integer_reader.h"
#include "platform/console/line_editor.h"
#include "platform/console/standard_output.h"
#include "platform/console/teletype.h"
#include "platform/machine/host.h"
#include "platform/machine/machine.h"

namespace platform {
namespace {

// A character device such as a terminal or /dev/null does not count as redirected, nor does a
// descriptor that fstat cannot examine.
bool stdin_is_redirected() {
  struct stat st {};
  if (fstat(0, &st) != 0) return false;
  return S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

// Returns as soon as some bytes arrive, not when the buffer is full. End of file and read errors
// both end the input; only an interrupted read is retried, after signals are handled.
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
    host().check_signals();
  }
}

IntegerReader& reader() {
  ConsoleState& s = machine.console;
  if (s.reader) return *s.reader;
  IntegerReader::Refill refill;
  if (s.test_input) {
    refill = [](std::string& out) {
      ConsoleState& st = machine.console;
      if (!st.test_input || st.test_input->empty()) return false;
      out += *st.test_input;
      // Emptied once handed over, so the next refill reports the end of input instead of repeating
      // the text.
      st.test_input->clear();
      return true;
    };
  } else if (has_answers() && (host().uses_standard_streams() || stdin_is_redirected())) {
    refill = [](std::string& out) { return take_answers(out); };
  } else if (has_answers()) {
    refill = [](std::string& out) { return type_next_answer(out); };
  } else if (host().uses_standard_streams() || stdin_is_redirected()) {
    refill = [](std::string& out) { return read_stdin(out); };
  } else {
    refill = [](std::string& out) { return edit_line(out); };
  }
  s.reader = std::make_shared<IntegerReader>(std::move(refill));
  return *s.reader;
}

bool stdout_is_terminal() {
  std::optional<bool>& t = machine.console.stdout_is_terminal;
  if (!t) t = isatty(1) == 1;
  return *t;
}

}  // namespace

void put_text(std::string_view bytes) {
  ConsoleState& s = machine.console;
  if (s.capture) s.captured.append(bytes);
  const bool on_screen = machine.graphics.active;
  if (on_screen)
    for (char c : bytes) teletype(uint8_t(c));
  const bool tty = stdout_is_terminal();
  // Capturing replaces standard output but not the screen, which has already been drawn above.
  if (!s.capture && (!on_screen || !tty || host().uses_standard_streams())) {
    write_output(bytes, tty);
  }
}

void flush_output() { flush_standard_output(); }

bool read_int(int16_t& value) {
  host().start();
  flush_output();
  InputLog& log = machine.input_log;
  // Set before reading, so an attempt that yields no number is recorded too.
  log.read_attempted = true;
  if (!reader().read(value)) return false;
  log.answers.push_back(value);
  return true;
}

}  // namespace platform
