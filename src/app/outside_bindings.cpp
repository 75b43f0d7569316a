/*
 * Holds the one shared binding table, created on first use.
 */
#include "app/outside_bindings.h"

OutsideBindings& outside_bindings() {
  static OutsideBindings b;
  return b;
}
