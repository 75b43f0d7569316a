#pragma once

// sodium_init, once per process; false when libsodium cannot be used.
bool sodium_ready();
