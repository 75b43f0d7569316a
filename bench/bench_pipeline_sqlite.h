#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Rows copied, or -1 on any failure. */
long sqlite_copy_rows(const char* source_file, const char* destination_file, const char* create_sql,
                      const char* select_sql, const char* insert_sql);

#ifdef __cplusplus
}
#endif
