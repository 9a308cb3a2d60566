#include "platform/machine/machine.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/machine/host.h"

namespace platform {

Machine machine;

void reboot_machine() {
  std::destroy_at(&machine);
  std::construct_at(&machine);
  clear_video_memory();
}

void clear_video_memory() {
  uint8_t* const start = machine.video_bytes();
  uint8_t* const end = start + kVideoMemoryBytes;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // The whole pages inside it are private anonymous memory (it lies in the zero-filled data).
  const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
  auto* const first = reinterpret_cast<uint8_t*>((uintptr_t(start) + page - 1) / page * page);
  auto* const last = reinterpret_cast<uint8_t*>(uintptr_t(end) / page * page);
  if (first < last && ::madvise(first, std::size_t(last - first), MADV_DONTNEED) == 0) {
    std::memset(start, 0, std::size_t(first - start));
    std::memset(last, 0, std::size_t(end - last));
    return;
  }
#endif
  std::memset(start, 0, kVideoMemoryBytes);
}

void service() { host().service(); }

void set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  machine.dac[index][0] = red & 63;
  machine.dac[index][1] = green & 63;
  machine.dac[index][2] = blue & 63;
  note_draw();
}

}  // namespace platform
