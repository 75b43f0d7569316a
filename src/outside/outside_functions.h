#pragma once

// The program's global functions, in one include.
#include "outside/f_centerwin.h"
#include "outside/f_jm.h"
#include "outside/f_msgbox.h"
#include "outside/f_regodbc.h"
#include "outside/f_sendmail.h"
#include "outside/f_setmenu.h"
#include "outside/f_use11.h"
