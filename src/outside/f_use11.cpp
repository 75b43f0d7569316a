#include "outside/f_use11.h"

#include <sodium.h>

#include <vector>

#include "app/user_config_dir.h"
#include "outside/sodium_once.h"

namespace {

constexpr const char* kPrefix = "v1:";

// The per-user key; false when there is none that can be used. create makes a fresh key
// when the file is missing or not a key.
bool load_key(unsigned char key[crypto_secretbox_KEYBYTES], bool create) {
  const std::string file = f_use11_key_file();
  if (file.empty()) return false;
  std::string content;
  if (read_private_file(file, content) && content.size() == crypto_secretbox_KEYBYTES) {
    std::copy(content.begin(), content.end(), key);
    return true;
  }
  if (!create) return false;
  crypto_secretbox_keygen(key);
  return write_private_file(
      file, std::string(reinterpret_cast<const char*>(key), crypto_secretbox_KEYBYTES));
}

}  // namespace

std::string f_use11_key_file() {
  const std::string dir = user_config_dir();
  return dir.empty() ? "" : dir + "/login.key";
}

std::string f_use11_seal(const std::string& plain) {
  if (plain.empty() || !sodium_ready()) return "";
  unsigned char key[crypto_secretbox_KEYBYTES];
  if (!load_key(key, true)) return "";
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                 plain.size());
  unsigned char* nonce = box.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                        key);
  sodium_memzero(key, sizeof key);
  std::string b64(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(b64.data(), b64.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
  b64.resize(b64.find('\0'));
  return kPrefix + b64;
}

std::string f_use11_open(const std::string& sealed) {
  if (sealed.rfind(kPrefix, 0) != 0 || !sodium_ready()) return "";
  const std::string b64 = sealed.substr(3);
  if (b64.empty()) return "";
  std::vector<unsigned char> box(b64.size());
  size_t len = 0;
  if (sodium_base642bin(box.data(), box.size(), b64.data(), b64.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return "";
  if (len <= crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return "";
  unsigned char key[crypto_secretbox_KEYBYTES];
  if (!load_key(key, false)) return "";
  std::string plain(len - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                            box.data() + crypto_secretbox_NONCEBYTES,
                                            len - crypto_secretbox_NONCEBYTES, box.data(), key);
  sodium_memzero(key, sizeof key);
  return rc == 0 ? plain : "";
}

std::string f_use11(const std::string& text) {
  if (std::string plain = f_use11_open(text); !plain.empty()) return plain;
  return f_use11_seal(text);
}
