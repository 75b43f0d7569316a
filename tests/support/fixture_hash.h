#pragma once

#include <string>

namespace testing_support {

// A stored password for a fixture user that f_jm_verify accepts: Argon2id at its smallest cost,
// so that fixtures neither hash nor verify at the program's cost. For the tests' own passwords
// only; the program itself always hashes with f_jm_hash.
std::string fixture_hash(const std::string& password);

}  // namespace testing_support

using testing_support::fixture_hash;
