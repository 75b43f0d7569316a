#pragma once

#include <string>

// Registers a user data source dsn for the database file (a relative name is resolved against
// the current folder), with Database and DBQ set to the absolute path. 1 success, -1 failure.
int f_regodbc(const std::string& dsn, const std::string& file);
