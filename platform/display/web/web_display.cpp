#include "platform/display/web/web_display.h"

#include <emscripten.h>
#include <emscripten/stack.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/console/cp437.h"
#include "platform/console/teletype.h"
#include "platform/display/web/key_translation.h"
#include "platform/display/web/url_query.h"
#include "platform/runtime/runtime.h"
#include "platform/screenshot/screenshot.h"

// The page's side (index.html) is the object Module.page: its query, its queue of events,
// its canvas and its sound.
// Its texts: 0 the query, 1 the names of the captures it handed over in earlier runs, a line
// each (none for a page that hands over none).
EM_JS(int, land1_web_text_size, (int which), {
  return lengthBytesUTF8(which ? (Module.page.taken || []).join("\n") : Module.page.query) + 1;
});
EM_JS(void, land1_web_text_copy, (int which, char* out, int size), {
  stringToUTF8(which ? (Module.page.taken || []).join("\n") : Module.page.query, out, size);
});
EM_JS(void, land1_web_open, (int width, int height), { Module.page.open(width, height); });
EM_JS(void, land1_web_close, (), { Module.page.close(); });
// `editing`: the line editor waits for an answer; `answered`: the program has read answers;
// `moment`: the program's own draws so far.
EM_JS(void, land1_web_present,
      (const uint8_t* rgba, int width, int height, int cursor, int editing, int answered,
       double moment),
      {
        Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                            cursor != 0, editing != 0, answered != 0, moment);
      });
// The console's text as characters (a Unicode code point, or a negative kText... code).
EM_JS(void, land1_web_text, (int character), { Module.page.text(character); });
// 0 when the queue is empty, else the event's kind with its numbers in data[0..1] and the
// key's name in `text`.
EM_JS(int, land1_web_next_event, (int32_t * data, char* text, int size), {
  const e = Module.page.events.shift();
  if (!e) return 0;
  HEAP32[data >> 2] = e.a | 0;
  HEAP32[(data >> 2) + 1] = e.b | 0;
  stringToUTF8(e.text || "", text, size);
  return e.kind;
});
// Hands the thread to the browser for up to `ms` (it draws and takes input only then); back
// earlier when an event arrives.
EM_ASYNC_JS(void, land1_web_wait, (int ms), { await Module.page.wait(ms); });
EM_JS(void, land1_web_tone, (int hz), { Module.page.tone(hz); });
// A capture the runtime wrote into the page's memory (a screenshot, a recording), handed to
// the page, which downloads it once the user asked.
EM_JS(void, land1_web_download, (const char* name, const uint8_t* data, int size),
      { Module.page.download(UTF8ToString(name), HEAPU8.slice(data, data + size)); });
// A page has no standard input: the file system's terminal, which would ask for a line with
// the browser's modal prompt(), reads as at its end instead.
EM_JS(void, land1_web_no_prompt, (), {
  if (typeof TTY != "undefined") TTY.default_tty_ops.get_char = function() {
      return null;
    };
});
EM_JS(void, land1_web_toggle_fullscreen, (), { Module.page.toggleFullscreen(); });
EM_JS(void, land1_web_set_title, (const char* title),
      { Module.page.setTitle(UTF8ToString(title)); });
EM_JS(void, land1_web_recipe, (const char* line, const char* query),
      { Module.page.recipe(UTF8ToString(line), UTF8ToString(query)); });
// The page's player runs the program as a film (page.film): out of sight, held at the moment
// page.watched (-1: none) and at the end.
EM_JS(int, land1_web_film, (), { return Module.page.film ? 1 : 0; });
EM_JS(double, land1_web_watched, (), { return Module.page.watched; });
// `what`: 0 the watched moment, 1 the program waits for a key none will give, 2 it ends. The
// page gets the screen, the timeline's marks and, to keep the whole program's state while it
// is held, where its memory lives (the stack's dead part below `sp` left out) and a way to
// set the stack pointer and the suspended call's data.
EM_ASYNC_JS(void, land1_web_hold,
            (double moment, int what, const uint8_t* pixels, int width, int height,
             const uint8_t* dac, const uint64_t* marks, int mark_count, double stack_end,
             double sp, double top),
            {
              await Module.page.hold({
                moment, what, width, height,
                pixels: HEAPU8.subarray(pixels, pixels + width * height),
                dac: HEAPU8.subarray(dac, dac + 768),
                marks: Array.from({length: mark_count},
                                  (_, i) => HEAPU32[(marks >> 2) + 2 * i] +
                                            HEAPU32[(marks >> 2) + 2 * i + 1] * 4294967296),
                memory: {stackEnd: stack_end, sp: Math.min(sp, stackSave()), top},
                state: {
                  get sp() { return stackSave(); },
                  set sp(v) {
  stackRestore(v); },
                  get data() {
  return Asyncify.currData; },
                  set data(v) {
  Asyncify.currData = v; },
}
,
});
});

namespace platform::web {
namespace {

enum PageText { kQuery = 0, kTakenNames = 1 };

std::string page_text(PageText which) {
  std::string text(std::size_t(land1_web_text_size(which)), '\0');
  land1_web_text_copy(which, text.data(), int(text.size()));
  text.resize(text.size() - 1);
  return text;
}

// The run's recipe to the page, for its link.
void tell_recipe() {
  const Recipe recipe = current_recipe();
  land1_web_recipe(recipe_text(recipe).c_str(), recipe_query(recipe).c_str());
}

enum EventKind { kNone = 0, kKey = 1, kMouseMove = 2, kMouseButton = 3 };
constexpr int kCtrl = 1, kAlt = 2, kShift = 4;

class WebDisplay final : public Display {
 public:
  DisplayTraits traits() const override {
    DisplayTraits t;
    t.frame_interval = std::chrono::microseconds(16667);
    // While the program draws it hands the thread to the browser once a frame: the browser
    // shows the frame and takes the input then, and every hand-over costs the run time.
    t.input_interval = t.frame_interval;
    // The browser shows a frame only once it has the thread: the run's last picture would
    // otherwise wait out the frame's time there.
    t.present_when_waiting = true;
    t.film = film_;
    return t;
  }

  uint64_t watched_moment() override {
    const double watched = land1_web_watched();
    // Anything but a whole moment the runtime can reach watches nothing.
    if (!(watched >= 0) || !(watched < 0x1p62)) return UINT64_MAX;
    return uint64_t(watched);
  }

  void at_moment(uint64_t moment, const FrameView& screen, Moment what,
                 const std::vector<uint64_t>& marks) override {
    land1_web_hold(double(moment), int(what), screen.pixels, screen.size.width, screen.size.height,
                   &screen.dac[0][0], marks.data(), int(marks.size()),
                   double(emscripten_stack_get_end()), double(emscripten_stack_get_current()),
                   double(reinterpret_cast<uintptr_t>(sbrk(0))));
  }

  void open(const FrameView& first) override {
    open_ = true;
    land1_web_open(first.size.width, first.size.height);
    present(first);
  }

  // The last picture stays on the page.
  void close() override {
    open_ = false;
    land1_web_close();
  }

  void present(const FrameView& frame) override {
    if (film_) return;  // out of sight: the player draws the moments it shows
    uint32_t colors[256];
    for (int i = 0; i < 256; ++i)
      colors[i] = 0xFF000000u | uint32_t(level_to_8bit(frame.dac[i][2])) << 16 |
                  uint32_t(level_to_8bit(frame.dac[i][1])) << 8 | level_to_8bit(frame.dac[i][0]);
    const std::size_t count = std::size_t(frame.size.width) * std::size_t(frame.size.height);
    rgba_.resize(count);
    for (std::size_t i = 0; i < count; ++i) rgba_[i] = colors[frame.pixels[i]];
    // However fast the answers came (typed for the user, at full speed), the page learns they
    // are in from the first frame after them.
    if (!answered_) answered_ = current_recipe().answers.has_value();
    land1_web_present(reinterpret_cast<const uint8_t*>(rgba_.data()), frame.size.width,
                      frame.size.height, frame.cursor.has_value(), frame.line_editing, answered_,
                      double(frame.moment));
  }

  void take_input(InputSink& sink, std::chrono::milliseconds wait) override {
    if (film_) return;  // a film's keys are its recipe's
    land1_web_wait(int(std::min<int64_t>(wait.count(), 1000)));
    int32_t data[2] = {0, 0};
    char text[32] = {};
    for (int kind; (kind = land1_web_next_event(data, text, sizeof text)) != kNone;) {
      if (kind == kKey) {
        const KeyAction k = translate_key(text, data[0] & kCtrl, data[0] & kAlt, data[0] & kShift);
        if (k.kind == KeyAction::byte) sink.key(k.code);
        if (k.kind == KeyAction::extended) sink.extended_key(k.code);
        if (k.kind == KeyAction::interrupt) sink.interrupted();
        if (k.kind == KeyAction::toggle_fullscreen && open_) land1_web_toggle_fullscreen();
        if (k.kind == KeyAction::hotkey) sink.hotkey(Hotkey(k.code));
      } else if (kind == kMouseMove) {
        sink.mouse_moved({data[0], data[1]});
      } else if (kind == kMouseButton) {
        sink.mouse_button(data[0], data[1] != 0);
      }
    }
  }

  void set_title(const std::string& title) override {
    if (!film_) land1_web_set_title(title.c_str());
  }

  // The file is in the page's memory only: its bytes go to the page. An empty file keeps its
  // name, so that the next capture takes the next number, as natively.
  void captured(const std::string& path) override {
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      uint8_t buffer[65536];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
      std::fclose(f);
    }
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) std::fclose(f);
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    land1_web_download(name.c_str(), bytes.data(), int(bytes.size()));
  }

  // The page keeps the run's last recipe after the program is gone.
  void shutdown() override {
    land1_web_tone(0);
    tell_recipe();
  }

 private:
  std::vector<uint32_t> rgba_;
  bool open_ = false;
  bool answered_ = false;
  bool film_ = land1_web_film() != 0;
};

class WebSpeaker final : public SpeakerOutput {
 public:
  void set(unsigned hz) override { land1_web_tone(int(std::min(hz, 20000u))); }
  void close() override { land1_web_tone(0); }
};

// The console's text goes to the page as characters too, for its text beside the picture.
void tell_page(int byte) {
  land1_web_text(byte < 0 ? byte : int(unicode_from_cp437(uint8_t(byte))));
}

}  // namespace

std::string unavailable(bool) { return {}; }

namespace {
// Where a film's display delivers: the page takes a film's screenshot through it.
InputSink* film_sink = nullptr;
}  // namespace

std::unique_ptr<Display> create(const Settings&, InputSink& sink) {
  film_sink = land1_web_film() != 0 ? &sink : nullptr;
  land1_web_no_prompt();
  // The names the page handed over stay taken, as a folder's files do natively: the next
  // capture of this run takes the next number.
  const std::string taken = page_text(kTakenNames);
  for (std::size_t at = 0; at < taken.size();) {
    const std::size_t end = std::min(taken.find('\n', at), taken.size());
    const std::string name = taken.substr(at, end - at);
    at = end + 1;
    if (name.find('/') != std::string::npos) continue;
    if (std::FILE* f = std::fopen(name.c_str(), "ab")) std::fclose(f);
  }
  set_text_listener(tell_page);
  return std::make_unique<WebDisplay>();
}

std::unique_ptr<SpeakerOutput> create_speaker() { return std::make_unique<WebSpeaker>(); }

namespace {

const std::map<std::string, std::string>& page_query() {
  static const std::map<std::string, std::string> query = parse_query(page_text(kQuery));
  return query;
}

}  // namespace

Environment page_environment() {
  return [](const char* name) -> const char* { return query_value(page_query(), name); };
}

std::vector<std::string> page_notes() { return unknown_key_notes(page_query()); }

}  // namespace platform::web

// The page asks for the recipe of the run so far (its Copy link button).
extern "C" EMSCRIPTEN_KEEPALIVE void land1_recipe_now() { platform::web::tell_recipe(); }

// The page's player asks a film held at a moment for the screenshot of that moment (as the
// screenshot key would take it), handed over as a download.
extern "C" EMSCRIPTEN_KEEPALIVE void land1_film_screenshot() {
  if (platform::web::film_sink) platform::web::film_sink->hotkey(platform::Hotkey::screenshot);
}
