#include "outside/memo_check.h"

namespace {
const char* const kDueMemoCondition = "tql <> 0 AND julianday(tdate) - tql <= julianday(?)";
// The date as the condition reads it; C++ never parses tdate itself.
const char* const kMemoDate = "date(tdate)";
}  // namespace

const char* const kDueMemoIndexSql =
    "CREATE INDEX IF NOT EXISTS bwlmx_due ON bwlmx (julianday(tdate) - tql) WHERE tql <> 0";

std::string due_memo_select(const std::string& columns, const std::string& order_by) {
  std::string sql = std::string("SELECT ") + kMemoDate + (columns.empty() ? "" : ", ") + columns +
                    " FROM bwlmx WHERE " + kDueMemoCondition;
  if (!order_by.empty()) sql += " ORDER BY " + order_by;
  return sql;
}

std::string latest_due_memo_select(const std::string& columns) {
  // The index's own expression, read backwards from the bound.
  return due_memo_select(columns, "julianday(tdate) - tql DESC") + " LIMIT 1";
}

rt::Value due_memo_parm(const QDateTime& moment) {
  return moment.toString("yyyy-MM-dd HH:mm:ss").toStdString();
}

QDate memo_date(const rt::Value& v) {
  if (rt::is_null(v)) return {};
  return QDate::fromString(QString::fromStdString(rt::as_string(v)), Qt::ISODate);
}
