#pragma once

#include <string>

// Password storage for column data of table data: an Argon2id hash string
// (libsodium crypto_pwhash_str, interactive limits), salted, never the password itself.
// Returns "" only when hashing fails (out of memory).
std::string f_jm_hash(const std::string& password);

// True when password matches the stored hash; an empty (or NULL read as "") or malformed
// stored value never matches.
bool f_jm_verify(const std::string& password, const std::string& stored);
