#include "graph/beep.h"

#include "platform/speaker/speaker.h"

void beep() {
  platform::sound(1000);
  platform::delay(100);
  platform::nosound();
}
