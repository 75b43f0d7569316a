/*
 * Checks where the database password comes from: the environment variable first, then the file in
 * the config folder, then the built-in default. Each test works in a private config folder and
 * clears the variable first, so settings of the account running it do not matter.
 */
#include "app/db_password.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/program_folder.h"

namespace {

mode_t mode_of(const std::string& file) {
  struct stat st {};
  ::stat(file.c_str(), &st);
  // The mask drops the file type bits, leaving only the permissions to compare with 0600.
  return st.st_mode & 0777;
}

TEST(DbPassword, DefaultIsKeptInAPrivateFileAndEnvironmentWins) {
  ProgramFolder folder({}, false);  // private XDG_CONFIG_HOME
  unsetenv("QOVI_DB_PASSWORD");
  const std::string file = database_password_file();
  std::filesystem::remove(file);  // ProgramFolder's sqlca made it already
  EXPECT_EQ(database_password(), "Tu7wHh2j");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(mode_of(file), 0600u);
  // rfind() with position 0 can match only at the start, so this is a test for the prefix.
  EXPECT_EQ(file.rfind(folder.path() + "/.config/qovi/", 0), 0u);

  { std::ofstream(file, std::ios::trunc) << "changed pw\n"; }
  // The line end in the file is not part of the password.
  EXPECT_EQ(database_password(), "changed pw");
  EXPECT_EQ(sqlca_dbparm(),
            "ConnectString='DSN=qovi;UID=admin;PWD=changed pw',PBCatalogOwner='admin'");

  setenv("QOVI_DB_PASSWORD", "from-env", 1);
  // The file still holds the changed password, so this shows that the variable goes before it.
  EXPECT_EQ(database_password(), "from-env");
  unsetenv("QOVI_DB_PASSWORD");
}

TEST(DbPassword, ConfigFolderIsMadeWithItsParentsAndAnEmptySettingIsNotOverwritten) {
  ProgramFolder folder({}, false);
  unsetenv("QOVI_DB_PASSWORD");
  const std::string deep = folder.path() + "/new/account/config";
  setenv("XDG_CONFIG_HOME", deep.c_str(), 1);
  EXPECT_EQ(database_password_file(), deep + "/qovi/db-password");
  EXPECT_EQ(database_password(), "Tu7wHh2j");
  ASSERT_TRUE(std::filesystem::exists(deep + "/qovi/db-password"));

  // A file the user emptied is theirs; the default is used but the file stays as it is.
  { std::ofstream(database_password_file(), std::ios::trunc) << "\n"; }
  EXPECT_EQ(database_password(), "Tu7wHh2j");
  // One byte is the newline written above; a default written back would have made the file longer.
  EXPECT_EQ(std::filesystem::file_size(database_password_file()), 1u);
}

}  // namespace
