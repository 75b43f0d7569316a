#pragma once

#include <string>

// Tables of qovi.mdb that the common windows use (resources/db/schema.sql creates them).

// Table data: one row per user.
namespace tbl_data {
inline constexpr const char* name = "data";
inline constexpr int uid_bytes = 20;       // login name
inline constexpr int uname_bytes = 40;     // person's name
inline constexpr int password_bytes = 20;  // longest typed password
}  // namespace tbl_data

struct DataRow {
  std::string uid;    // login name
  std::string uname;  // person's name
  std::string data;   // password hash (f_jm_hash)
  short qx = 2;       // 0 administrator, 2 operator
  std::string memo;   // "增加用户" or "修改密码"
  std::string ldate;  // "YYYY-MM-DD hh:mm:ss"
};

// Table bwlmx: dated memos. Due when date(tdate) - tql days <= today and tql != 0.
struct BwlmxRow {
  long long id = 0;
  std::string tdate;  // "YYYY-MM-DD hh:mm:ss" (or "YYYY-MM-DD")
  long tql = 0;       // days of advance notice, 0 = no reminder
  std::string title;
  std::string content;
};

// Table hbp: collection items; cpzl is the category.
struct HbpRow {
  long long id = 0;
  std::string cpzl;
  std::string mc;  // item name
  std::string memo;
};

// The business tables that w_main upgrades at start.
inline constexpr const char* kBusinessTables[] = {"lcrjhtr", "zzmr",  "lzmr",
                                                  "pbhtr",   "lzhtr", "book"};
