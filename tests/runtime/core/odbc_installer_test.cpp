/*
 * Exercises the ODBC setup helpers inside a sandbox, so that user data sources and database files
 * land in a scratch folder. Registration is read back both through the helper and from the ini
 * file itself. Database creation is checked by connecting a Transaction through a newly registered
 * data source, and its failures by what is left on disk.
 */
#include "runtime/core/odbc_installer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/core/transaction.h"
#include "support/odbc_sandbox.h"

namespace fs = std::filesystem;

namespace {

TEST(OdbcInstallerTest, FindsTheSqliteDriver) {
  OdbcSandbox sandbox;
  EXPECT_EQ(rt::sqlite_driver_name(), "SQLite3");
}

TEST(OdbcInstallerTest, RegisterUserDsnWritesAbsoluteFileAndReplacesEntry) {
  OdbcSandbox sandbox;
  const fs::path old_cwd = fs::current_path();
  // The relative database path is resolved against the current folder, so the test moves into the
  // sandbox for this one call. It moves back before the assertion, which would otherwise leave the
  // test and strand later ones there.
  fs::current_path(sandbox.path());
  const bool ok = rt::register_user_dsn("qovi", "data/qovi.mdb");
  fs::current_path(old_cwd);
  ASSERT_TRUE(ok);

  const std::string expected = sandbox.path() + "/data/qovi.mdb";
  EXPECT_EQ(rt::user_dsn_value("qovi", "Database"), expected);
  EXPECT_EQ(rt::user_dsn_value("qovi", "DBQ"), expected);
  EXPECT_EQ(rt::user_dsn_value("qovi", "NoCreat"), "1");
  EXPECT_EQ(rt::user_dsn_value("qovi", "Timeout"), "2000");
  EXPECT_EQ(rt::user_dsn_value("qovi", "Driver"), "SQLite3");
  // An unknown key and an unknown data source both read as an empty string.
  EXPECT_EQ(rt::user_dsn_value("qovi", "NoSuchKey"), "");
  EXPECT_EQ(rt::user_dsn_value("other", "Database"), "");

  // The user data sources file of the sandbox got it, not the system's.
  std::ifstream in(sandbox.odbc_ini());
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("[qovi]"), std::string::npos) << text;

  // Registering again replaces the entry instead of adding a second one.
  ASSERT_TRUE(rt::register_user_dsn("qovi", "/srv/other.mdb"));
  EXPECT_EQ(rt::user_dsn_value("qovi", "Database"), "/srv/other.mdb");
  EXPECT_EQ(rt::user_dsn_value("qovi", "DBQ"), "/srv/other.mdb");
  std::ifstream again(sandbox.odbc_ini());
  std::string text2((std::istreambuf_iterator<char>(again)), {});
  // The first and last match share one position when the entry occurs just once.
  EXPECT_EQ(text2.find("[qovi]"), text2.rfind("[qovi]")) << text2;
}

TEST(OdbcInstallerTest, CreateSqliteDatabaseRunsTheSchema) {
  OdbcSandbox sandbox;
  const std::string db = sandbox.path() + "/new.mdb";
  // The comments and the quoted note try the statement splitter: the semicolon and the dashes
  // inside 'a;b -- not a comment' belong to the value and must neither end the statement nor be
  // cut off.
  const std::string schema =
      "-- accounts of the household\n"
      "CREATE TABLE data (\n"
      "  username VARCHAR(20) PRIMARY KEY, -- the sign-on name\n"
      "  note VARCHAR(40) DEFAULT 'a;b -- not a comment'\n"
      ");\n"
      "\n"
      "CREATE TABLE log (id INTEGER, text VARCHAR(80));\n"
      "INSERT INTO data (username) VALUES ('admin');\n";
  std::string error;
  ASSERT_TRUE(rt::create_sqlite_database(db, schema, &error)) << error;
  ASSERT_TRUE(fs::exists(db));

  ASSERT_TRUE(rt::register_user_dsn("qovi", db));
  rt::Transaction t;
  t.DBParm = "ConnectString='DSN=qovi'";
  ASSERT_EQ(t.connect(), 0) << t.SQLErrText;
  auto row = t.select_into("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'", {});
  ASSERT_TRUE(row);
  // The two tables are data and log; the index behind the primary key has another type in
  // sqlite_master and is not counted.
  EXPECT_EQ(rt::as_long((*row)[0]), 2);
  row = t.select_into("SELECT username, note FROM data", {});
  ASSERT_TRUE(row) << t.SQLErrText;
  EXPECT_EQ(rt::as_string((*row)[0]), "admin");
  EXPECT_EQ(rt::as_string((*row)[1]), "a;b -- not a comment");
}

TEST(OdbcInstallerTest, CreateSqliteDatabaseRefusesExistingFileAndCleansUpFailure) {
  OdbcSandbox sandbox;
  const std::string existing = sandbox.path() + "/existing.mdb";
  { std::ofstream(existing) << "keep"; }
  std::string error;
  EXPECT_FALSE(rt::create_sqlite_database(existing, "CREATE TABLE a (x INTEGER);\n", &error));
  EXPECT_FALSE(error.empty());
  // Still the four bytes of "keep", so the refused call did not touch the file.
  EXPECT_EQ(fs::file_size(existing), 4u);

  const std::string broken = sandbox.path() + "/broken.mdb";
  error.clear();
  // The first statement is valid and the second is not, so the failure comes after work has begun
  // and the partly built file has to be removed.
  EXPECT_FALSE(rt::create_sqlite_database(broken, "CREATE TABLE a (x INTEGER);\nCREATE TABLEX b;\n",
                                          &error));
  EXPECT_NE(error.find("CREATE TABLEX"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(broken));
}

}  // namespace
