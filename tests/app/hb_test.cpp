/*
 * Runs the application object through create(), open() and destroy() and checks what it leaves
 * behind: design settings, the global transaction objects, the windows opened, and the registered
 * data sources. RecordingWindow takes the place of the startup windows and notes their names, so
 * open() can run without the real frame and sign-on. Each test brings its own ProgramFolder with
 * settings and database, and the fixture closes the windows that are left at the end.
 */
#include "app/hb.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "common/globals.h"
#include "common/ini_keys.h"
#include "recording_window.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/application.h"
#include "support/program_folder.h"
#include "support/test_runtime.h"

namespace {

class HbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingWindow::register_startup_windows();
    unsetenv("DISPLAY");  // no running instance to find
  }
  void TearDown() override { testing_support::close_all_windows(); }
};

TEST_F(HbTest, CreateSetsNameAndDesignSettingsAndMakesTheObjects) {
  ProgramFolder folder({}, false);
  // ProgramFolder has already made a sqlca. Removing it shows that the one found after create()
  // comes from hb; the null also keeps the deleted object from being used again.
  delete sqlca;
  sqlca = nullptr;
  hb app;
  app.create();
  const rt::Application& a = rt::application();
  EXPECT_EQ(a.app_name, "hb");
  EXPECT_EQ(a.toolbar_frame_title, "主工具栏");
  EXPECT_EQ(a.toolbar_sheet_title, "附加工具栏");
  EXPECT_EQ(a.toolbar_popmenu_text,
            "位于左侧,位于顶部,位于右侧,位于底部,浮动工具栏,显示文本,显示提示");
  EXPECT_EQ(a.microhelp_default, "就绪");
  EXPECT_EQ(a.dw_message_title, "DataBase Message");
  ASSERT_NE(sqlca, nullptr);
  EXPECT_NE(sqlda, nullptr);
  EXPECT_NE(sqlsa, nullptr);
  EXPECT_NE(error, nullptr);
  EXPECT_FALSE(sqlca->is_connected());
  app.destroy();
  EXPECT_EQ(sqlca, nullptr);
  EXPECT_EQ(sqlda, nullptr);
  EXPECT_EQ(sqlsa, nullptr);
  EXPECT_EQ(error, nullptr);
  app.destroy();  // a second destroy skips what is gone
}

TEST_F(HbTest, OpenConfiguresSqlcaAndOpensFrameThenSignOn) {
  // Set before open(), which builds the connect string, and removed right after it so that later
  // tests do not inherit it.
  setenv("QOVI_DB_PASSWORD", "s3cret-pw", 1);
  ProgramFolder folder({}, false);
  hb app;
  app.create();
  EXPECT_EQ(gi_qx, 0);
  app.open("");
  unsetenv("QOVI_DB_PASSWORD");
  EXPECT_EQ(gi_qx, 2);
  EXPECT_EQ(sqlca->DBMS, "ODBC");
  EXPECT_FALSE(sqlca->AutoCommit);
  EXPECT_EQ(sqlca->DBParm,
            "ConnectString='DSN=qovi;UID=admin;PWD=s3cret-pw',PBCatalogOwner='admin'");
  EXPECT_FALSE(sqlca->is_connected());  // w_main connects, not hb
  // The order counts: the frame has to be there before the sign-on window opens.
  EXPECT_EQ(RecordingWindow::opened(), (std::vector<std::string>{"w_main", "w_login"}));
  EXPECT_FALSE(app.found_running_instance());
  // The password goes nowhere but the connect string.
  EXPECT_EQ(folder.ini("main", "PWD"), "");
  app.destroy();
}

struct ToolbarCase {
  const char* name;
  std::optional<std::string> value;  // nullopt: key removed
  bool remove_file;
  bool expected;
};

class ToolbarText : public HbTest, public ::testing::WithParamInterface<ToolbarCase> {};

TEST_P(ToolbarText, OnlyOneTurnsTheButtonTextOn) {
  const ToolbarCase& c = GetParam();
  ProgramFolder folder({}, false);
  if (c.value)
    ini_write(ini::toolbartxt, *c.value);
  else
    std::filesystem::remove(folder.file("hb.ini"));  // then rewritten without the key
  // Only for the missing_key case: writing some other key creates hb.ini again, but without
  // toolbartxt. In the missing_file case the file stays away.
  if (!c.value && !c.remove_file) ini_write(ini::frstflg, "0");
  // Starts from the opposite of the expected value, so the test fails if open() does not set it at
  // all.
  rt::application().set_toolbar_text(!c.expected);
  hb app;
  app.create();
  app.open("");
  EXPECT_EQ(rt::application().toolbar_text, c.expected);
  app.destroy();
}

// Only the exact text "1" turns the text on. The value "11" guards against a test of just the
// first character, and the two missing cases expect the default, off.
INSTANTIATE_TEST_SUITE_P(Values, ToolbarText,
                         ::testing::Values(ToolbarCase{"one", "1", false, true},
                                           ToolbarCase{"zero", "0", false, false},
                                           ToolbarCase{"other", "yes", false, false},
                                           ToolbarCase{"two", "11", false, false},
                                           ToolbarCase{"missing_key", std::nullopt, false, false},
                                           ToolbarCase{"missing_file", std::nullopt, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HbTest, RegistrationFlagRegistersBothSourcesOnceAndResetsIt) {
  // The flag asks the next start to register the sources; open() does so and puts the flag back to
  // 0.
  ProgramFolder folder({{"main", "odbcregflg", "1"}}, false);
  // A data source that points elsewhere shows that the start replaced it.
  ASSERT_TRUE(rt::register_user_dsn("qovi", "/tmp/elsewhere.mdb"));
  const std::string db = std::filesystem::canonical(folder.file("qovi.mdb")).string();
  {
    // The inner block ends this application object before the second start makes its own.
    hb app;
    app.create();
    app.open("");
    app.destroy();
  }
  EXPECT_EQ(folder.ini("main", "odbcregflg"), "0");
  for (const char* dsn : {"qovi", "MS Access Database"}) {
    EXPECT_EQ(rt::user_dsn_value(dsn, "Database"), db) << dsn;
    EXPECT_EQ(rt::user_dsn_value(dsn, "DBQ"), db) << dsn;
  }
  // The next start registers nothing.
  ASSERT_TRUE(rt::register_user_dsn("qovi", "/tmp/elsewhere.mdb"));
  // The windows of the first start have to go, so that the second one begins like a fresh program.
  testing_support::close_all_windows();
  {
    hb app;
    app.create();
    app.open("");
    app.destroy();
  }
  // The foreign path survives, which proves that the second start did not register again.
  EXPECT_EQ(rt::user_dsn_value("qovi", "Database"), "/tmp/elsewhere.mdb");
  EXPECT_EQ(folder.ini("main", "odbcregflg"), "0");
}

TEST_F(HbTest, RegisteredSourceConnects) {
  ProgramFolder folder({{"main", "odbcregflg", "1"}}, false);
  // The source first points to another file, so reading the admin row below works only if open()
  // redirected it to the folder's database.
  ASSERT_TRUE(rt::register_user_dsn("qovi", "/tmp/elsewhere.mdb"));
  hb app;
  app.create();
  app.open("");
  ASSERT_EQ(sqlca->connect(), 0) << sqlca->SQLErrText;
  auto row = sqlca->select_into("SELECT qx FROM data WHERE uid = ?", {std::string("admin")});
  ASSERT_TRUE(row);
  EXPECT_EQ(rt::as_long((*row)[0]), 0);
  sqlca->disconnect();
  app.destroy();
}

TEST_F(HbTest, OtherFlagValuesRegisterNothingAndWriteNothing) {
  ProgramFolder folder({{"main", "odbcregflg", "2"}}, false);
  hb app;
  app.create();
  app.open("");
  // Still "2": the flag is reset only after a registration, not on every start.
  EXPECT_EQ(folder.ini("main", "odbcregflg"), "2");
  EXPECT_EQ(rt::user_dsn_value("MS Access Database", "Database"), "");
  app.destroy();
}

}  // namespace
