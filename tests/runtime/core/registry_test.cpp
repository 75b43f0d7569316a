/*
 * Runs the registry reader against a made-up Wine prefix and ODBC folder and checks which file
 * answers each key. The fixture writes system.reg, user.reg and odbc.ini, then the tests call
 * registry_get and registry_values with full key paths. Machine and class keys come from
 * system.reg, user keys from user.reg, and keys below Software\ODBC\ODBC.INI from the ini file.
 * Both calls give 1 when the key or value is found and -1 when it is not. The last two tests do
 * without the fixture and build their own prefix.
 */
#include "runtime/core/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/fake_wine_prefix.h"
#include "support/odbc_sandbox.h"

namespace {

// Once C++ has read the literals, backslashes are still doubled and inner quotes still escaped, as
// Wine stores them. The names under Run are not in alphabetical order, so a reader that sorts them
// would fail the order test. RunOnce has a header but no values, which tells an empty key from a
// missing one.
const char* const kSystemReg =
    "[Software\\\\Classes\\\\mailto\\\\shell\\\\open\\\\command] 1600000000\n"
    "#time=1d6a2b3c4d5e6f7\n"
    "@=\"\\\"C:\\\\Program Files\\\\Outlook Express\\\\msimn.exe\\\" /mailurl:%1\"\n"
    "\n"
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Run] 1600000000\n"
    "\"zeta\"=\"z.exe\"\n"
    "\"Alpha\"=\"a.exe\"\n"
    "\"count\"=dword:00000001\n"
    "\"path\"=str(2):\"%SystemRoot%\\\\p.exe\"\n"
    "\n"
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\RunOnce] 1600000000\n";

const char* const kUserReg =
    "[Software\\\\Wine\\\\Fonts] 1600000000\n"
    "\"Replacements\"=\"none\"\n"
    "[Software\\\\ODBC\\\\ODBC.INI\\\\qovi] 1600000000\n"
    "\"DBQ\"=\"C:\\\\not\\\\this.mdb\"\n";

struct GetCase {
  const char* name;
  const char* key;
  // An empty name asks for the key's default value, the line that starts with @= in the file.
  const char* value;
  int rc;
  std::string out;  // expected when rc is 1
};

// HKEY_CLASSES_ROOT\mailto is looked up as Software\Classes\mailto in system.reg, and one level of
// escaping is removed from the stored text. Type matters too: str(2) is returned with %SystemRoot%
// unexpanded, while a dword gives -1 although the value exists.
const GetCase kGetCases[] = {
    {"classes_root_default_value", "HKEY_CLASSES_ROOT\\mailto\\shell\\open\\command", "", 1,
     "\"C:\\Program Files\\Outlook Express\\msimn.exe\" /mailurl:%1"},
    {"roots_and_names_without_case", "hkcr\\MAILTO\\Shell\\Open\\Command\\", "", 1,
     "\"C:\\Program Files\\Outlook Express\\msimn.exe\" /mailurl:%1"},
    {"local_machine_string",
     "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "ALPHA", 1, "a.exe"},
    {"expand_string_reads_as_text", "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
     "path", 1, "%SystemRoot%\\p.exe"},
    {"dword_is_no_string", "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "count", -1,
     ""},
    {"missing_value", "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "nope", -1, ""},
    {"missing_key", "HKLM\\Software\\Nowhere", "x", -1, ""},
    {"current_user_from_user_reg", "HKEY_CURRENT_USER\\Software\\Wine\\Fonts", "Replacements", 1,
     "none"},
    {"odbc_data_source_from_odbc_ini", "HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\qovi", "DBQ",
     1, "/data/qovi.mdb"},
    {"odbc_key_without_case", "HKCU\\software\\odbc\\odbc.ini\\QOVI", "dbq", 1, "/data/qovi.mdb"},
    {"odbc_empty_value", "HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\qovi", "Empty", 1, ""},
    {"odbc_missing_value", "HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\qovi", "Nope", -1, ""},
    {"odbc_missing_source", "HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\other", "DBQ", -1, ""},
    {"unknown_root", "HKEY_USERS\\x", "y", -1, ""},
};

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix.write_system_reg(kSystemReg);
    prefix.write_user_reg(kUserReg);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test reads the file.
    std::ofstream(odbc.odbc_ini()) << "[qovi]\nDriver=SQLite3\nDBQ=/data/qovi.mdb\nEmpty=\n"
                                      "Database=/data/qovi.mdb\n";
  }
  FakeWinePrefix prefix;
  OdbcSandbox odbc;
};

class RegistryGetTest : public RegistryTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(RegistryGetTest, ReadsTheValueFromItsSource) {
  const GetCase& c = GetParam();
  // The marker shows that a failed lookup leaves the caller's string alone; a found but empty
  // value must still overwrite it.
  std::string out = "untouched";
  EXPECT_EQ(rt::registry_get(c.key, c.value, out), c.rc);
  EXPECT_EQ(out, c.rc == 1 ? c.out : std::string("untouched"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RegistryGetTest, ::testing::ValuesIn(kGetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, ValueNamesComeInFileOrder) {
  // The old entry must be gone afterwards: the list is replaced, not appended to.
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(rt::registry_values(
                "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", names),
            1);
  EXPECT_EQ(names, (std::vector<std::string>{"zeta", "Alpha", "count", "path"}));

  // An existing key without values gives 1 and an empty list; names still holds four entries from
  // the call above.
  EXPECT_EQ(rt::registry_values(
                "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", names),
            1);
  EXPECT_TRUE(names.empty());

  // A missing key clears the list as well, unlike registry_get, which keeps its output on failure.
  names = {"stale"};
  EXPECT_EQ(
      rt::registry_values(
          "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx", names),
      -1);
  EXPECT_TRUE(names.empty());

  EXPECT_EQ(rt::registry_values("HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\qovi", names), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"Driver", "DBQ", "Empty", "Database"}));
}

TEST_F(RegistryTest, ReadsTheFileAsItIsWhenAsked) {
  std::string out;
  ASSERT_EQ(
      rt::registry_get("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "zeta", out), 1);
  // The key has been read once by now, so text kept from that read would show up as z.exe. The new
  // header also lacks the number after the bracket and must still be accepted.
  prefix.write_system_reg(
      "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Run]\n\"zeta\"=\"new.exe\"\n");
  ASSERT_EQ(
      rt::registry_get("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "zeta", out), 1);
  EXPECT_EQ(out, "new.exe");
}

TEST(RegistryPrefixTest, MissingOrForeignFilesReadAsNoKeys) {
  FakeWinePrefix prefix;  // no registry files at all
  std::string out = "untouched";
  std::vector<std::string> names;
  EXPECT_EQ(rt::registry_get("HKEY_CLASSES_ROOT\\mailto\\shell\\open\\command", "", out), -1);
  EXPECT_EQ(rt::registry_values("HKEY_CURRENT_USER\\Software\\Wine", names), -1);
  EXPECT_EQ(out, "untouched");

  // The length is passed because the first byte is zero; without it the string would end there and
  // the file would be empty.
  prefix.write_file("system.reg", std::string("\x00\xff\xfe[\x01\n\"a\"=hex:\\", 12));
  EXPECT_EQ(rt::registry_values("HKLM\\Software", names), -1);
  std::filesystem::create_directory(prefix.path() + "/user.reg");  // a folder, not a file
  EXPECT_EQ(rt::registry_values("HKCU\\Software", names), -1);
}

TEST(RegistryPrefixTest, PrefixIsWinePrefixElseDotWineInHome) {
  {
    FakeWinePrefix prefix;
    EXPECT_EQ(rt::wine_prefix(), prefix.path());
  }
  const char* old = std::getenv("WINEPREFIX");
  // Copied because the pointer from getenv may not survive unsetenv. After that, old only tells
  // whether the variable was set.
  const std::string saved = old ? old : "";
  unsetenv("WINEPREFIX");
  // EXPECT rather than ASSERT, so that a failure still reaches the line that puts WINEPREFIX back.
  EXPECT_EQ(rt::wine_prefix(), std::string(std::getenv("HOME")) + "/.wine");
  if (old) setenv("WINEPREFIX", saved.c_str(), 1);
}

}  // namespace
