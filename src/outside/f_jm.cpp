#include "outside/f_jm.h"

#include <sodium.h>

#include <cstring>

#include "outside/sodium_once.h"

std::string f_jm_hash(const std::string& password) {
  if (!sodium_ready()) return "";
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return "";
  return std::string(out);
}

bool f_jm_verify(const std::string& password, const std::string& stored) {
  if (stored.empty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
  if (!sodium_ready()) return false;
  char buf[crypto_pwhash_STRBYTES] = {};
  std::memcpy(buf, stored.data(), stored.size());
  return crypto_pwhash_str_verify(buf, password.data(), password.size()) == 0;
}
