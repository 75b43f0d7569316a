#pragma once

#include <string>

// The application's global external functions, under their declared lower-case names.
// Strings "by reference" receive the result: the function replaces the text (at most
// size - 1 characters, as the Windows buffer would hold).

// The Windows folder of the Wine prefix (WINEPREFIX, default ~/.wine): <prefix>/drive_c/windows.
// Returns the length written; when buflen is too small, the size needed (with the terminator)
// and dir is left alone.
unsigned short getwindowsdirectorya(std::string& dir, unsigned short buflen);
// <prefix>/drive_c/windows/system32.
unsigned short getsystemdirectorya(std::string& dir, unsigned short buflen);
// The current folder; returns its length (or the size needed when bufferlen is too small).
unsigned long getcurrentdirectorya(unsigned long bufferlen, std::string& currentdir);
// The path of the running executable, cut to nsize - 1 characters; returns the length.
unsigned long getmodulefilename(unsigned long hmodule, std::string& lpfilename,
                                unsigned long nsize);

// Input method, through the runtime's input-method switch (fcitx5 where it runs, else an
// in-process switch). The layout handle tells the two states apart as Windows does:
//   plain keyboard  0x08040804   (zh-CN language id in both words)
//   input method    0xE00E0804   (an IME layout: high nibble 0xE)
// immsimulatehotkey with 0x70 toggles between them; other hot keys do nothing (false).
bool immsimulatehotkey(unsigned long hwnd, unsigned long dwhotkeyid);
unsigned long getkeyboardlayout(unsigned long dwlayout);
bool immisime(unsigned long hklkeyboardlayout);

// Top-level X11 windows by exact title; 0 when none (or no display).
unsigned long findwindowa(unsigned long winhandle, const std::string& wintitle);
unsigned long bringwindowtotop(unsigned long hwnd);
unsigned long showwindow(unsigned long winhandle, short wincommand);

// Sleep (named with a trailing underscore: POSIX sleep() takes the plain name).
long sleep_(long ms);

// The volume of rootpath (statvfs): name "", a serial made of the file system id, the
// longest file name, no flags, file system name from /proc/mounts when found.
bool getvolumeinformationa(std::string& ls_rootpath, std::string& ls_volumnename,
                           unsigned long lul_volumenamesize, unsigned long& lul_volumeserialnumber,
                           unsigned long& lul_maximumcomponentlength,
                           unsigned long& lul_filesystemflags, std::string& ls_filesystemnamebuffer,
                           unsigned long lul_filesystemnamesize);

// HtmlHelpA: "<folder>/qovi.chm>main", command, topic; through the runtime's help viewer.
long htmlhelpa(long hwnd, const std::string& lphelpfile, long wcommand, const std::string& dwdata);
