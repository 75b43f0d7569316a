/*
 * Tests the one-way password hash of f_jm and the reversible sealing of f_use11. f_jm_verify needs
 * only the password and the stored text, since the salt travels inside that text. f_use11_seal and
 * f_use11_open depend on a key file in the user's configuration folder instead. The Fuse11 fixture
 * points that folder at a private place, so its tests can overwrite or delete the key.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "outside/f_jm.h"
#include "outside/f_use11.h"
#include "support/program_folder.h"

namespace {

TEST(Fjm, StoresASaltedHashAndVerifiesOnlyTheRightPassword) {
  const std::string pw = "中文密码ab 12";  // Chinese and a blank
  const std::string h1 = f_jm_hash(pw);
  const std::string h2 = f_jm_hash(pw);
  ASSERT_FALSE(h1.empty());
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with this prefix.
  EXPECT_EQ(h1.rfind("$argon2id$", 0), 0u);
  EXPECT_NE(h1, h2);  // salted
  EXPECT_EQ(h1.find(pw), std::string::npos);
  EXPECT_LE(h1.size(), 200u);  // fits column data
  EXPECT_TRUE(f_jm_verify(pw, h1));
  EXPECT_TRUE(f_jm_verify(pw, h2));
  // One character too few, then one blank too many: a password is compared whole, without
  // trimming.
  EXPECT_FALSE(f_jm_verify("中文密码ab 1", h1));
  EXPECT_FALSE(f_jm_verify("中文密码ab 12 ", h1));
  EXPECT_FALSE(f_jm_verify("", h1));
  EXPECT_TRUE(f_jm_verify("", f_jm_hash("")));
}

TEST(Fjm, EmptyOrForeignStoredValuesNeverMatch) {
  EXPECT_FALSE(f_jm_verify("", ""));
  EXPECT_FALSE(f_jm_verify("5807", ""));
  EXPECT_FALSE(f_jm_verify("5807", "5807"));  // a password stored in clear is not accepted
  EXPECT_FALSE(f_jm_verify("5807", "$argon2id$v=19$garbage"));
  EXPECT_FALSE(f_jm_verify("5807", std::string(300, 'x')));
}

class Fuse11 : public ::testing::Test {
 protected:
  ProgramFolder folder_{{}, false};  // private XDG_CONFIG_HOME for the key
};

TEST_F(Fuse11, SealOpenRoundTripInOneUnreadableLine) {
  for (const std::string& plain :
       std::vector<std::string>{"admin", " 张 三 ", "密码 with blanks  ", "a=b;c[d]#e"}) {
    const std::string sealed = f_use11_seal(plain);
    EXPECT_EQ(sealed.rfind("v1:", 0), 0u);
    EXPECT_EQ(sealed.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(sealed.find(plain), std::string::npos);
    EXPECT_EQ(f_use11_open(sealed), plain);
    // f_use11 works in both directions: the first call seals the plain text and the second
    // recognises the sealed form and opens it.
    EXPECT_EQ(f_use11(f_use11(plain)), plain);  // its own inverse
  }
  EXPECT_NE(f_use11_seal("admin"), f_use11_seal("admin"));  // fresh nonce each time
  EXPECT_EQ(f_use11_seal(""), "");
  EXPECT_EQ(f_use11_open(""), "");
}

TEST_F(Fuse11, KeyLivesOutsideTheProgramFolderReadableByTheUserAlone) {
  f_use11_seal("x");
  const std::string key = f_use11_key_file();
  struct stat st {};
  ASSERT_EQ(::stat(key.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(key, folder_.path() + "/.config/qovi/login.key");
}

TEST_F(Fuse11, ForeignOrDamagedValuesOpenToNothing) {
  const std::string sealed = f_use11_seal("admin");
  // The values fail in different ways, among them a missing prefix, nothing after it, text that is
  // not base64, another version mark and a cut end. Each must give an empty string.
  for (const std::string& bad : std::vector<std::string>{
           "admin", "v1:", "v1:!!!not base64", "v2:" + sealed.substr(3),
           sealed.substr(0, sealed.size() - 4),
           "v1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="}) {
    EXPECT_EQ(f_use11_open(bad), "") << bad;
  }
  std::string flipped = sealed;
  // Index 10 lies behind the three characters of the v1: prefix, so the sealed data itself
  // changes. Choosing B where an A already stands makes sure that the character really differs.
  flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
  EXPECT_EQ(f_use11_open(flipped), "");
}

TEST_F(Fuse11, AnotherOrDamagedKeyOpensToNothing) {
  const std::string sealed = f_use11_seal("admin");
  const std::string key = f_use11_key_file();
  { std::ofstream(key, std::ios::trunc | std::ios::binary) << std::string(32, 'k'); }
  // The same sealed value meets a different key, then one that is too short, then none. It opens
  // to nothing each time, so a key used earlier in the process must not be remembered in place of
  // the file.
  EXPECT_EQ(f_use11_open(sealed), "");
  { std::ofstream(key, std::ios::trunc | std::ios::binary) << "short"; }
  EXPECT_EQ(f_use11_open(sealed), "");
  std::filesystem::remove(key);
  EXPECT_EQ(f_use11_open(sealed), "");
  // Sealing again makes a usable key.
  EXPECT_EQ(f_use11_open(f_use11_seal("admin")), "admin");
}

}  // namespace
