/*
 * Defines the application's shared variables with their initial values, and the function that
 * restores them.
 */
#include "common/globals.h"

#include "runtime/core/transaction.h"

short gi_qx = 0;
std::string gs_username;
std::string gs_appname = "Vanteo家庭理财 4.59 ";
std::string gs_email = "support@vanteo.example";
std::string gs_url1 = "https://vanteo.example/";
std::string gs_url2 = "https://vanteo.example/forum/";
// Copies gs_url1, so it must stay below that definition.
std::string gs_url3 = gs_url1;
double gd_hqll = 0;
std::string gs_workdir;
std::string gs_inifilename;
std::string gs_picturedirname = "image";
std::string gs_picdir;
std::string gs_picformat;
long hh_display_topic = 0;
short gi_menuwz = 11;

// Null until hb::create() and again after hb::destroy().
rt::Transaction* sqlca = nullptr;

// The values repeat the definitions above; change both together.
void reset_globals() {
  gi_qx = 0;
  gs_username.clear();
  gs_appname = "Vanteo家庭理财 4.59 ";
  gs_email = "support@vanteo.example";
  gs_url1 = "https://vanteo.example/";
  gs_url2 = "https://vanteo.example/forum/";
  gs_url3 = gs_url1;
  gd_hqll = 0;
  gs_workdir.clear();
  gs_inifilename.clear();
  gs_picturedirname = "image";
  gs_picdir.clear();
  gs_picformat.clear();
  hh_display_topic = 0;
  gi_menuwz = 11;
}
