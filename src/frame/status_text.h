#pragma once

#include <string>

// The texts of the status strip (w_popup2, w_popup).

// "星期日" … "星期六" for the day number 1 (Sunday) … 7 (Saturday); "" otherwise.
std::string weekday_name(int day_number);

// The greeting for the hour as two digits "00" … "23", chosen by comparing that text with
// the inclusive ranges 00-05, 06-08, 09-11, 12-13, 14-17, 18, 19-23.
std::string greeting_for_hour(const std::string& hh);

// "yyyy-mm-dd hh:mm:ss <weekday> <greeting>" for the clock's present moment; the day number,
// the hour and the date-time text each read the clock when they are computed.
std::string clock_panel_text();
