#include "outside/d_topic.h"

#include "runtime/core/data_object.h"

const char* const kTopicCreateSql =
    "CREATE TABLE topic (id integer NOT NULL PRIMARY KEY, tip varchar(200))";

const char* const kTopicTipsSql =
    "INSERT INTO topic (id, tip) VALUES "
    "(1, "
    "'每次退出系统时，程序都会把数据库复制到备份文件，备份文件的位置可以在“选项设置”中修改。'), "
    "(2, '操作员只能修改自己的密码，管理员可以修改任何用户的密码。'), "
    "(3, '在“管理 → 增加用户”中可以为每位家庭成员各建一个账号。'), "
    "(4, '数据出了问题时，可以用“管理 → 恢复数据”从备份文件恢复，恢复前会先保存一份当天的副本。'), "
    "(5, '勾选登录窗口中的“保存密码”，下次启动时会自动填好用户名和密码。'), "
    "(6, '到期的备忘录会按“选项设置”中的检查间隔提醒您。'), "
    "(7, '状态栏显示当前用户、日期时间、星期和问候语。'), "
    "(8, '“管理 → 启动项检查”列出开机时自动运行的程序，帮您发现可疑的启动项。'), "
    "(9, '在“管理 → 使用偏好”中可以选择您最常用的汇总方式。'), "
    "(10, '“帮助 → 快速入门”介绍了最常用的几项操作。'), "
    "(11, '工具栏按钮下的文字可以在“选项设置”中打开或关闭。'), "
    "(12, '有建议或遇到问题？在“帮助 → 意见反馈”中写下来，程序会交给您的邮件程序发送。')";

namespace {

// A tip a day, in turn: the day number of today (the database's local date) picks the row.
// The date arithmetic is SQLite's; another database needs its own text here.
constexpr const char* kTipOfTheDay =
    "SELECT tip FROM topic ORDER BY id LIMIT 1 OFFSET "
    "(CAST(julianday('now', 'localtime', 'start of day') AS INTEGER) % "
    "(SELECT CASE WHEN COUNT(*) = 0 THEN 1 ELSE COUNT(*) END FROM topic))";

const bool registered = [] {
  rt::register_data_object({
      .name = kTopicDataObject,
      .columns = {{.name = "tip",
                   .updatable = false,
                   .edit = rt::EditStyle::DisplayOnly,
                   .header = "每日提示"}},
      .select = kTipOfTheDay,
  });
  return true;
}();

}  // namespace
