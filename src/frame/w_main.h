#pragma once

#include <QPointer>
#include <string>

#include "outside/nvo_tooltip.h"
#include "runtime/ui/frame_handles.h"
#include "runtime/ui/frame_window.h"

class QMdiArea;
class w_popup2;

// The program's MDI frame: connects the database, prepares the program and picture folders,
// upgrades the business tables, checks memos on its timer and backs the database up on exit.
// It has no controls of its own, hence no form: its one child is the frame's MDI client.
class w_main : public rt::FrameWindow {
  Q_OBJECT

 public:
  w_main();
  ~w_main() override;

  void create() override;
  void destroy() override;
  void open() override;
  void close_event() override;
  void resize_event(int sizetype, int new_width, int new_height) override;
  void timer() override;
  void ue_move(short xpos, short ypos);

  // The background picture for a screen of that many pixels.
  static std::string background_picture(int screen_width, int screen_height);

  // The frame's local external functions.
  unsigned long loadimagea(unsigned long hintance, const std::string& filename,
                           unsigned short utype, short x, short y, unsigned short fload);
  bool setmenuitembitmaps(unsigned long hmenu, unsigned short upos, unsigned short flags,
                          unsigned long handle_bm1, unsigned long handle_bm2);
  short getsystemmetrics(short nindex);
  unsigned long getsubmenu(unsigned long hmenu, short pos);
  unsigned long getmenu(unsigned long hwindow);
  unsigned long copyfile(std::string& lpexistingfilename, std::string& lpnewfilename,
                         unsigned long bfailifexists);
  bool createdirectorya(std::string& pathname, short sa);
  void mbx_setbmp(long mdiclient, std::string& abmp, bool originalsize);
  void mbx_delbmp(long mdiclient);

  QMdiArea* mdi_1 = nullptr;
  QPointer<w_popup2> lpop;
  nvo_tooltip tooltip;  // no tips registered on the frame

 private:
  void upgrade_schema();
  void make_picture_folders();
  void set_menu_bitmaps();
  long mdi_1_handle();

  rt::FrameHandles handles_;
};
