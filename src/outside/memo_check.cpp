#include "outside/memo_check.h"

namespace {
const char* const kDueMemoCondition = "tql <> 0 AND julianday(tdate) - tql <= julianday(?)";
}

const char* const kDueMemoIndexSql =
    "CREATE INDEX IF NOT EXISTS bwlmx_due ON bwlmx (julianday(tdate) - tql) WHERE tql <> 0";

std::string due_memo_select(const std::string& columns, const std::string& order_by) {
  std::string sql = "SELECT " + columns + " FROM bwlmx WHERE " + kDueMemoCondition;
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

QDateTime memo_datetime(const rt::Value& v) {
  if (rt::is_null(v)) return {};
  const QString text = QString::fromStdString(rt::as_string(v)).trimmed();
  for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm",
                             "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
    QDateTime dt = QDateTime::fromString(text, format);
    if (dt.isValid()) return dt;
  }
  return {};
}
