#include "platform/display/web/web_display.h"

#include <emscripten.h>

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
EM_JS(int, land1_web_query_size, (), { return lengthBytesUTF8(Module.page.query) + 1; });
EM_JS(void, land1_web_query_copy, (char* out, int size),
      { stringToUTF8(Module.page.query, out, size); });
EM_JS(void, land1_web_open, (int width, int height), { Module.page.open(width, height); });
EM_JS(void, land1_web_close, (), { Module.page.close(); });
// `editing`: the line editor waits for an answer.
EM_JS(void, land1_web_present,
      (const uint8_t* rgba, int width, int height, int cursor, int editing), {
        Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                            cursor != 0, editing != 0);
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
// The kind of the event next in the queue, 0 when it is empty.
EM_JS(int, land1_web_next_kind, (), {
  const e = Module.page.events[0];
  return e ? e.kind : 0;
});
// Hands the thread to the browser for up to `ms` (it draws and takes input only then); back
// earlier when an event arrives.
EM_ASYNC_JS(void, land1_web_wait, (int ms), { await Module.page.wait(ms); });
EM_JS(void, land1_web_tone, (int hz), { Module.page.tone(hz); });
// The page writes no files: its screenshot is the download its button makes.
EM_JS(void, land1_web_screenshot, (), { Module.page.screenshot(); });
// A recording the runtime wrote into the page's memory, handed to the page as a download.
EM_JS(void, land1_web_download, (const char* name, const uint8_t* data, int size),
      { Module.page.download(UTF8ToString(name), HEAPU8.slice(data, data + size)); });
EM_JS(void, land1_web_toggle_fullscreen, (), { Module.page.toggleFullscreen(); });
EM_JS(void, land1_web_set_title, (const char* title),
      { Module.page.setTitle(UTF8ToString(title)); });
EM_JS(void, land1_web_recipe, (const char* line, const char* query),
      { Module.page.recipe(UTF8ToString(line), UTF8ToString(query)); });

namespace platform::web {
namespace {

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
    return t;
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
    uint32_t colors[256];
    for (int i = 0; i < 256; ++i)
      colors[i] = 0xFF000000u | uint32_t(level_to_8bit(frame.dac[i][2])) << 16 |
                  uint32_t(level_to_8bit(frame.dac[i][1])) << 8 | level_to_8bit(frame.dac[i][0]);
    const std::size_t count = std::size_t(frame.size.width) * std::size_t(frame.size.height);
    rgba_.resize(count);
    for (std::size_t i = 0; i < count; ++i) rgba_[i] = colors[frame.pixels[i]];
    land1_web_present(reinterpret_cast<const uint8_t*>(rgba_.data()), frame.size.width,
                      frame.size.height, frame.cursor.has_value(), frame.line_editing);
  }

  void take_input(InputSink& sink, std::chrono::milliseconds wait) override {
    land1_web_wait(int(std::min<int64_t>(wait.count(), 1000)));
    int32_t data[2] = {0, 0};
    char text[32] = {};
    bool moved = false;
    for (int kind; (kind = land1_web_next_kind()) != kNone;) {
      // A button after a move waits for the next poll: the program sees the pointer at its new
      // place first, as a mouse that hovered there would show it. A finger lands without
      // hovering, and a drag's last move would otherwise go with its release.
      if (kind == kMouseButton && moved) break;
      land1_web_next_event(data, text, sizeof text);
      if (kind == kKey) {
        const KeyAction k = translate_key(text, data[0] & kCtrl, data[0] & kAlt, data[0] & kShift);
        if (k.kind == KeyAction::byte) sink.key(k.code);
        if (k.kind == KeyAction::extended) sink.extended_key(k.code);
        if (k.kind == KeyAction::interrupt) sink.interrupted();
        if (k.kind == KeyAction::toggle_fullscreen && open_) land1_web_toggle_fullscreen();
        if (k.kind == KeyAction::hotkey) {
          // The runtime's screenshot would be a file nobody can reach.
          if (Hotkey(k.code) != Hotkey::screenshot)
            sink.hotkey(Hotkey(k.code));
          else if (open_)
            land1_web_screenshot();
        }
      } else if (kind == kMouseMove) {
        sink.mouse_moved({data[0], data[1]});
        moved = true;
      } else if (kind == kMouseButton) {
        sink.mouse_button(data[0], data[1] != 0);
      }
    }
  }

  void set_title(const std::string& title) override { land1_web_set_title(title.c_str()); }

  // The file is in the page's memory only: its bytes go to the page, the file goes.
  void recorded(const std::string& path) override {
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      uint8_t buffer[65536];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
      std::fclose(f);
    }
    std::remove(path.c_str());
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

std::unique_ptr<Display> create(const Settings&, InputSink&) {
  set_text_listener(tell_page);
  return std::make_unique<WebDisplay>();
}

std::unique_ptr<SpeakerOutput> create_speaker() { return std::make_unique<WebSpeaker>(); }

namespace {

const std::map<std::string, std::string>& page_query() {
  static const std::map<std::string, std::string> query = [] {
    std::string text(std::size_t(land1_web_query_size()), '\0');
    land1_web_query_copy(text.data(), int(text.size()));
    text.resize(text.size() - 1);
    return parse_query(text);
  }();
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
