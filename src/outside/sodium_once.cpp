/*
 * Runs sodium_init on the first call and keeps the answer.
 */
#include "outside/sodium_once.h"

#include <sodium.h>

bool sodium_ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}
