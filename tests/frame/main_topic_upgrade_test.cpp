/*
 * The tips of a new database are read first as the reference, then the topic table is dropped to
 * imitate an older one. Opening the frame must bring the same tips back, committed, and a second
 * start must not add them again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/globals.h"
#include "frame/frame_fixture.h"
#include "runtime/core/cursor.h"
#include "runtime/core/transaction.h"

namespace {

class MainTopicUpgrade : public FrameTest {
 protected:
  static std::vector<std::string> tips() {
    std::vector<std::string> out;
    rt::Cursor cur(*sqlca, "SELECT id, tip FROM topic ORDER BY id");
    cur.open();
    // The id is joined to the text, so a tip stored under another id also counts as a difference.
    while (auto row = cur.fetch())
      out.push_back(rt::as_string((*row)[0]) + " " + rt::as_string((*row)[1]));
    sqlca->commit();
    return out;
  }
};

}  // namespace

TEST_F(MainTopicUpgrade, AnOlderDatabaseGetsTheTipsOfANewOneOnce) {
  make_folder();
  const std::vector<std::string> new_database = tips();
  ASSERT_EQ(new_database.size(), 12u);
  exec("DROP TABLE topic");

  ASSERT_NE(open_frame(), nullptr);
  shut_down();  // what the upgrade added must have been committed
  ASSERT_EQ(sqlca->connect(), 0);
  EXPECT_EQ(tips(), new_database);

  ASSERT_NE(open_frame(), nullptr);  // the next start adds nothing
  EXPECT_EQ(tips(), new_database);
  EXPECT_TRUE(dialogs().asked.empty());
}
