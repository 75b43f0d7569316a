/*
 * Shared base for the SQL tests. SetUp creates the person table, registers the data source and
 * fills in t_, but does not connect it, so a test can change AutoCommit or DBParm before calling
 * connect(). configure() also prepares further transactions, which gives a second connection to
 * the same database.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/core/odbc_installer.h"
#include "runtime/core/transaction.h"
#include "support/odbc_sandbox.h"

// A fresh SQLite file registered as the user data source "qovi" in its own ODBC sandbox,
// and a transaction configured for it the way the program does.
class SqlTestDatabase : public ::testing::Test {
 protected:
  // Part of each configured connect string, so tests can check that it does not turn up in
  // SQLErrText.
  static constexpr const char* kPassword = "Zq9!pw-secret";

  void SetUp() override {
    db_ = sandbox_.path() + "/test.db";
    std::string error;
    ASSERT_TRUE(rt::create_sqlite_database(db_,
                                           "CREATE TABLE person (\n"
                                           "  id INTEGER PRIMARY KEY,\n"
                                           "  name VARCHAR(40),\n"
                                           "  amount NUMERIC(12,2),\n"
                                           "  rate DOUBLE,\n"
                                           "  born TIMESTAMP\n"
                                           ");\n",
                                           &error))
        << error;
    ASSERT_TRUE(rt::register_user_dsn("qovi", db_));
    configure(t_);
  }

  void configure(rt::Transaction& t) const {
    t.DBMS = "ODBC";
    t.DBParm = std::string("ConnectString='DSN=qovi;UID=admin;PWD=") + kPassword +
               "',PBCatalogOwner='admin'";
    t.AutoCommit = true;
  }

  // A failed ASSERT leaves only this helper; the calling test carries on.
  void connect() { ASSERT_EQ(t_.connect(), 0) << t_.SQLErrText; }

  void insert(long long id, const std::string& name) {
    t_.execute("INSERT INTO person (id, name) VALUES (?, ?)", {id, name});
    ASSERT_EQ(t_.SQLCode, 0) << t_.SQLErrText;
  }

  // Gives -1 when no row comes back. It runs on t_, so it overwrites SQLCode and sees t_'s own
  // uncommitted rows.
  long long count() {
    auto row = t_.select_into("SELECT COUNT(*) FROM person", {});
    return row ? rt::as_long((*row)[0]) : -1;
  }

  // Declared first and so destroyed last: t_ goes before the sandbox that holds its database file.
  OdbcSandbox sandbox_;
  std::string db_;
  rt::Transaction t_;
};
