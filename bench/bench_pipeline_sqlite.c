/* The baseline of bench_pipeline: the SQLite library alone copies a table row by row in one
   transaction, with a prepared SELECT and a prepared INSERT. */
#include "bench_pipeline_sqlite.h"

#include <sqlite3.h>

long sqlite_copy_rows(const char* source_file, const char* destination_file, const char* create_sql,
                      const char* select_sql, const char* insert_sql) {
  /* All four start as null because every exit goes through done, and SQLite's finalize and close
     calls do nothing with a null pointer. */
  sqlite3 *src = 0, *dst = 0;
  sqlite3_stmt *sel = 0, *ins = 0;
  long rows = -1;
  if (sqlite3_open_v2(source_file, &src, SQLITE_OPEN_READONLY, 0) != SQLITE_OK) goto done;
  if (sqlite3_open(destination_file, &dst) != SQLITE_OK) goto done;
  /* Without this each INSERT would be a transaction of its own and wait for the disk. */
  if (sqlite3_exec(dst, "BEGIN", 0, 0, 0) != SQLITE_OK) goto done;
  if (sqlite3_exec(dst, create_sql, 0, 0, 0) != SQLITE_OK) goto done;
  if (sqlite3_prepare_v2(src, select_sql, -1, &sel, 0) != SQLITE_OK) goto done;
  if (sqlite3_prepare_v2(dst, insert_sql, -1, &ins, 0) != SQLITE_OK) goto done;
  rows = 0;
  while (sqlite3_step(sel) == SQLITE_ROW) {
    int c, n = sqlite3_column_count(sel);
    /* Result columns count from 0 and parameters from 1. */
    for (c = 0; c < n; ++c) sqlite3_bind_value(ins, c + 1, sqlite3_column_value(sel, c));
    if (sqlite3_step(ins) != SQLITE_DONE) {
      rows = -1;
      goto done;
    }
    /* A statement must be reset before it can be bound and run again. */
    sqlite3_reset(ins);
    ++rows;
  }
  if (sqlite3_exec(dst, "COMMIT", 0, 0, 0) != SQLITE_OK) rows = -1;
done:
  /* The statements go first, since sqlite3_close refuses a connection that still has some. */
  sqlite3_finalize(sel);
  sqlite3_finalize(ins);
  sqlite3_close(src);
  sqlite3_close(dst);
  return rows;
}
