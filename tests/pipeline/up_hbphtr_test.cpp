/*
 * Checks one pipeline class built directly on the stack, to pin when its definition name is set
 * relative to its events, and again created by class name, to run real copies between two SQLite
 * files. The fixture records the events through the global trace. The second test judges by return
 * codes, row counts and a query on the destination.
 */
#include "pipeline/up_hbphtr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/data_store.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/core/pipeline_classes.h"
#include "runtime/core/transaction.h"
#include "support/odbc_sandbox.h"

namespace {

struct Seen {
  std::string event;
  std::string dataobject;
};

class UpHbphtrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback captures this fixture, so TearDown has to clear the trace before the fixture is
    // destroyed.
    rt::Pipeline::set_event_trace([this](const rt::Pipeline& p, const std::string& event) {
      if (event == "constructor" || event == "destructor") seen_.push_back({event, p.DataObject});
    });
  }
  void TearDown() override { rt::Pipeline::set_event_trace(nullptr); }

  std::vector<Seen> seen_;
};

TEST_F(UpHbphtrTest, NamesItsDefinitionBeforeItsConstructorEventAndFiresBothEventsOnce) {
  {
    up_hbphtr p;
    EXPECT_EQ(p.DataObject, "pipe_hbphtr");
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].event, "constructor");
    EXPECT_EQ(seen_[0].dataobject, "pipe_hbphtr") << "the ancestor's create ran first";
    // Changing the name here lets the destructor check tell the live value from the one set at
    // construction.
    p.DataObject = "pipe_ypgs";
  }
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1].event, "destructor");
  EXPECT_EQ(seen_[1].dataobject, "pipe_ypgs") << "the object is whole when its event runs";
}

TEST_F(UpHbphtrTest, CreatedByClassNameAndRunsWhicheverDefinitionItIsGiven) {
  OdbcSandbox sandbox;
  std::string error;
  ASSERT_TRUE(rt::create_sqlite_database(
      sandbox.path() + "/upd.db",
      "CREATE TABLE hbphtr (bh TEXT, mc TEXT, jg REAL, rq TEXT, bz TEXT);"
      "INSERT INTO hbphtr VALUES ('P1', '生肖邮票', 12.5, '2024-03-01', NULL);"
      "CREATE TABLE ypgs (gsdm TEXT, gsmc TEXT, dz TEXT, dh TEXT, wz TEXT, bz TEXT);"
      "INSERT INTO ypgs VALUES ('G1', '集邮公司', '北京', '010', NULL, NULL);"
      "INSERT INTO ypgs VALUES ('G2', '邮票社', NULL, NULL, NULL, NULL);",
      &error))
      << error;
  // The empty script leaves the destination without tables, so the pipeline itself has to create
  // ypgs for the count below to work.
  ASSERT_TRUE(rt::create_sqlite_database(sandbox.path() + "/dst.db", "", &error)) << error;
  rt::Transaction source, destination;
  source.DBParm = "ConnectString='Driver=SQLite3;Database=" + sandbox.path() + "/upd.db'";
  destination.DBParm = "ConnectString='Driver=SQLite3;Database=" + sandbox.path() + "/dst.db'";
  ASSERT_EQ(source.connect(), 0) << source.SQLErrText;
  ASSERT_EQ(destination.connect(), 0) << destination.SQLErrText;
  rt::DataStore errors;

  std::unique_ptr<rt::Pipeline> p = rt::create_pipeline("up_hbphtr");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->DataObject, "pipe_hbphtr");
  EXPECT_EQ(p->Start(source, destination, errors), rt::pipe_result::done) << p->error_text();
  // RowsWritten belongs to one run: 1 here and 2 after the next Start, not 3.
  EXPECT_EQ(p->RowsWritten, 1);

  p->DataObject = "pipe_ypgs";
  EXPECT_EQ(p->Start(source, destination, errors), rt::pipe_result::done) << p->error_text();
  EXPECT_EQ(p->RowsWritten, 2);
  EXPECT_EQ(p->DataObject, "pipe_ypgs") << "the object never sets it again";
  auto n = destination.select_into("SELECT COUNT(*) FROM ypgs");
  ASSERT_TRUE(n);
  EXPECT_EQ(rt::as_long((*n)[0]), 2);
  // An unknown class name yields a null pointer.
  EXPECT_FALSE(rt::create_pipeline("up_nothing"));
}

}  // namespace
