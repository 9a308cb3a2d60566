#include "landscape/command_line.h"

#include <string>
#include <string_view>

namespace land1 {
namespace {

constexpr const char* kUsage =
    "Usage: land1 [-h | --help | --version]\n"
    "A magnet landscape on a 320 x 200 screen with 256 colours. LAND1 asks for four numbers\n"
    "(read from standard input when that is a file or a pipe), lets the magnets work and keeps\n"
    "the picture until Esc or q.\n"
    "\n"
    "Settings, from the environment, all optional:\n"
    "  LAND1_VIDEO=window|terminal|headless  the display (default: the first one usable)\n"
    "  LAND1_SPEED=max|N                     single pixels per second (default 20000)\n"
    "  LAND1_CLOCK=N                         the clock stays at N seconds: a repeatable picture\n"
    "  LAND1_ANSWERS=\"5 10 5 5\"             the four numbers, typed for you\n"
    "  LAND1_KEYS=N:K,...                    the keyboard: key K before keyboard poll N\n"
    "  LAND1_SCREENSHOT=FILE                 the screen as a PNG at the end\n"
    "  LAND1_SCALE=N                         the window's size in multiples of 320 x 240\n"
    "  LAND1_ASPECT=4:3|square               the window's pixels: 4:3, or square at whole sizes\n"
    "  LAND1_TERMINAL=auto|kitty|sixel|cells the terminal's picture: pixels or cells\n"
    "  LAND1_RECORD=FILE                     the run as an animated GIF (640 x 480), on the\n"
    "                                        PC's time\n"
    "  LAND1_CAPTURE_SCALE=N|exact           screenshots and recordings at N x 320 x 240, or\n"
    "                                        exact (screenshots' default)\n"
    "  LAND1_REPLAY=FILE                     run again the run a PNG, GIF or recipe file keeps\n"
    "  LAND1_STOP=N                          end once the program has drawn N times\n"
    "  LAND1_FROM=N                          the moment shown first: LAND1_RECORD starts there\n"
    "\n"
    "Keys in the window and the terminal: Ctrl+F5 screenshot, Ctrl+Alt+F5 or Ctrl+Shift+F5\n"
    "recording on/off, Alt+P pause, Ctrl+F11/Ctrl+F12 half/twice the speed.\n"
    "\n"
    "Example: printf '5 10 5 5\\n' | LAND1_VIDEO=headless LAND1_SCREENSHOT=shot.png land1\n"
    "The manual: man 6 land1\n";

// The argument as typed, with control bytes shown as '?', so that an error line stays one line.
std::string printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return shown;
}

}  // namespace

int handle_command_line(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  if (argc <= 1) return -1;
  const std::string_view first = argv[1];
  const bool help = first == "--help" || first == "-h";
  if (argc == 2 && help) {
    std::fputs(kUsage, out);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    std::fputs("land1 " LAND1_VERSION "\n", out);
    return 0;
  }
  const std::string_view bad = (help || first == "--version") ? argv[2] : first;
  std::fprintf(err, "land1: unknown argument '%s' (land1 takes only -h, --help or --version)\n",
               printable(bad).c_str());
  return 2;
}

}  // namespace land1
