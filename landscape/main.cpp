#include "landscape/land1.h"

int main() {
  land1::main();
  return 0;
}
