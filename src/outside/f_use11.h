#pragma once

#include <string>

// The remembered login in hb.ini ([main] savestr1/savestr2), encrypted with a random per-user
// key kept outside the program folder in ($XDG_CONFIG_HOME or ~/.config)/qovi/login.key (0600,
// created on first use).

// One ini line: "v1:" + base64(nonce + secretbox ciphertext). "" for an empty plain text.
std::string f_use11_seal(const std::string& plain);

// The plain text back; "" when the value does not decrypt (another transform, another or
// damaged key, garbage) or is empty.
std::string f_use11_open(const std::string& sealed);

// Self-inverse convenience: a value that opens gives its plain text, anything else is sealed.
// The windows call seal/open directly.
std::string f_use11(const std::string& text);

// The key file's path.
std::string f_use11_key_file();
