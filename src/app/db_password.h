#pragma once

#include <string>

// The database password: QOVI_DB_PASSWORD when set, else the per-user file
// ($XDG_CONFIG_HOME or ~/.config)/qovi/db-password (created 0600 with the default
// "Tu7wHh2j" when missing). It goes only into sqlca's connect string: never logged, shown or
// written to hb.ini.
std::string database_password();

// The per-user file's path.
std::string database_password_file();

// "ConnectString='DSN=qovi;UID=admin;PWD=<password>',PBCatalogOwner='admin'".
std::string sqlca_dbparm();
