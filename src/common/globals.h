#pragma once

#include <string>

namespace rt {
class Transaction;
}

// The globals of the application object hb, in declaration order. Defined in
// src/app/globals.cpp; the comment gives each initial value.
extern short gi_qx;                    // 0; rights of the signed-on user (0 admin, 2 operator)
extern std::string gs_username;        // ""; login name of the signed-on user
extern std::string gs_appname;         // "Vanteo家庭理财 4.59 " (one trailing blank)
extern std::string gs_email;           // support mail address
extern std::string gs_url1;            // home page
extern std::string gs_url2;            // forum page
extern std::string gs_url3;            // same as gs_url1
extern double gd_hqll;                 // 0
extern std::string gs_workdir;         // ""; program folder, set by w_main.open
extern std::string gs_inifilename;     // ""; gs_workdir + "/hb.ini"
extern std::string gs_picturedirname;  // "image"
extern std::string gs_picdir;          // ""; gs_workdir + "/image/"
extern std::string gs_picformat;       // ""; from [main] picformat
extern long hh_display_topic;          // 0; HtmlHelp display-topic command
extern short gi_menuwz;                // 11

// The transaction object of the database; created by hb::create, destroyed by hb::destroy.
extern rt::Transaction* sqlca;

// Puts every variable above back to its initial value (sqlca is left alone). Tests.
void reset_globals();
