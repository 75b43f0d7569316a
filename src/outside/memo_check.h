#pragma once

#include <QDate>
#include <QDateTime>
#include <string>

#include "runtime/core/sql_value.h"

// The memo reminder's condition on table bwlmx: a memo is due when tdate minus tql days is
// on or before the given moment and tql is not 0. This is the one place that knows how that
// condition is written for the database; the frame's timer and the reminder window both
// build their statements here.
//
// The SQLite form compares julianday(tdate) - tql, the expression of the partial index
// bwlmx_due in the schema, so a check reads only the due rows.

// "SELECT <memo date>, <columns> FROM bwlmx WHERE <due condition>[ ORDER BY <order_by>]";
// one '?' for the moment, bound with due_memo_parm(). The first column is the memo's date
// as the database reads tdate (date(tdate): "yyyy-mm-dd"), so that every tdate that the
// condition accepts ("T" separator, a zone suffix, a day number) gives its date; read it
// with memo_date().
std::string due_memo_select(const std::string& columns, const std::string& order_by = "");

// The same condition for a check that reads only the first row: one row, the memo whose
// notice began last. Asking for one row matters, as the driver reads a whole result before
// the first fetch; and the latest first keeps a stray memo dated before 1901 (which the
// frame takes for "nothing found") from hiding the memos due now.
std::string latest_due_memo_select(const std::string& columns);

// The moment as the bound value of the condition.
rt::Value due_memo_parm(const QDateTime& moment);

// The first column of those statements; invalid when it is NULL or no date.
QDate memo_date(const rt::Value& v);

// The index that the condition uses (also in resources/db/schema.sql).
extern const char* const kDueMemoIndexSql;
