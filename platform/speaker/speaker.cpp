/*
 * Both speaker calls end in the same host() call, nosound() being a frequency of 0.
 */
#include "platform/speaker/speaker.h"

#include "platform/machine/host.h"

namespace platform {

void sound(unsigned hz) { host().speaker(hz); }

void nosound() { host().speaker(0); }

void delay(unsigned ms) { host().delay(ms); }

}  // namespace platform
