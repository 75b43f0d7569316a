/*
 * Finds the text the user sees for a message code. Both public functions read one table, so a new
 * entry is found by the lookup and listed without a second edit.
 */
#include "common/message_codes.h"

#include <utility>

namespace {

const std::vector<std::pair<std::string, const char*>>& table() {
  // Built on the first call, so it is ready even for a caller that runs during static
  // initialization.
  static const std::vector<std::pair<std::string, const char*>> t = {
      {"E00100", "必填的项目不能为空,请输入后再试!"},
      {"E00122", "用户名或密码错误,或者该用户不存在!"},
      {"E00124", "新密码与确认密码不一致,请重新输入!"},
      {"E00125", "密码与确认密码不一致,请重新输入!"},
      {"E00126", "密码修改失败!"},
      {"E00130", "密码已经修改成功!"},
      {"E00131", "用户已经增加成功!"},
      {"E00132", "增加用户失败!"},
      {"E00133", "该用户名已经存在,请换一个用户名!"},
      {"E00134", "输入的内容不能超过20个字节(10个汉字)!"},
      {"E00135", "姓名不能超过40个字节(20个汉字)!"},
      {"E00136", "提醒间隔必须在1到65秒之间!"},
      {"E00080", "用户资料保存失败!"},
      {"E00082", "用户资料已经保存成功!"},
      {"H00010",
       "请输入登录系统时使用的用户名。\n用户名最多20个字节(10个汉字),不能与已有的用户名相同。"},
  };
  return t;
}

}  // namespace

const char* message_text(const std::string& code) {
  for (const auto& [c, text] : table())
    if (c == code) return text;
  return "";
}

const std::vector<std::string>& all_message_codes() {
  // Filled once, in table order; later calls return the same vector.
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> v;
    for (const auto& entry : table()) v.push_back(entry.first);
    return v;
  }();
  return codes;
}
