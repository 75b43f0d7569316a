#include "outside/d_operator.h"

namespace {

constexpr int kNameBytes = 40;
constexpr int kMemoBytes = 20;

const bool registered = [] {
  rt::register_data_object(d_operator());
  return true;
}();

rt::DataColumn column(const char* name, const char* header, int width, rt::EditStyle edit) {
  rt::DataColumn c;
  c.name = name;
  c.header = header;
  c.width = width;
  c.edit = edit;
  return c;
}

}  // namespace

rt::DataObjectDef d_operator() {
  using rt::EditStyle;
  rt::DataObjectDef def;
  def.name = "d_operator";
  def.select = "SELECT uid, uname, qx, memo, ldate FROM data WHERE uid <> ? ORDER BY uid";
  def.update_table = "data";
  def.where = rt::WhereRule::KeyAndModified;

  rt::DataColumn uid = column("uid", "用户名", 500, EditStyle::DisplayOnly);
  uid.key = true;
  uid.updatable = false;

  rt::DataColumn uname = column("uname", "姓名", 600, EditStyle::Edit);
  uname.limit_bytes = kNameBytes;

  rt::DataColumn qx = column("qx", "权限", 320, EditStyle::DropDownCodeTable);
  qx.type = rt::ColumnType::Long;
  qx.code_table = {{"管理员", 0LL}, {"操作员", 2LL}};

  rt::DataColumn memo = column("memo", "备注", 500, EditStyle::Edit);
  memo.limit_bytes = kMemoBytes;

  rt::DataColumn ldate = column("ldate", "日期", 700, EditStyle::DisplayOnly);
  ldate.updatable = false;

  def.columns = {uid, uname, qx, memo, ldate};
  return def;
}
