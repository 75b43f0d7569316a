/*
 * Hashes a password with libsodium at its minimum cost limits and returns the zero-terminated
 * result as a string; an unready library or a failed hash throws.
 */
#include "support/fixture_hash.h"

#include <sodium.h>

#include <stdexcept>

#include "outside/sodium_once.h"

namespace testing_support {

std::string fixture_hash(const std::string& password) {
  char out[crypto_pwhash_STRBYTES];
  if (!sodium_ready() ||
      crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                            crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("cannot hash a fixture password");
  return out;
}

}  // namespace testing_support
