#pragma once

#include <QImage>
#include <QPointer>
#include <map>

class QMenu;
class QMenuBar;
class QWidget;

namespace rt {

// A frame window's own table of native-style handles: the numbers that its local external
// functions pass around for its menu bar, its drop-down menus, its MDI client and the
// bitmaps it loads. 0 is never a handle.
class FrameHandles {
 public:
  unsigned long add(QMenuBar* bar);
  unsigned long add(QMenu* menu);
  unsigned long add(QWidget* widget);
  unsigned long add(const QImage& image);

  QMenuBar* menu_bar(unsigned long h) const;
  QMenu* menu(unsigned long h) const;
  QWidget* widget(unsigned long h) const;
  const QImage* image(unsigned long h) const;

 private:
  struct Entry {
    QPointer<QObject> object;
    QImage image;
  };
  unsigned long add_object(QObject* o);
  template <class T>
  T* object_as(unsigned long h) const;

  std::map<unsigned long, Entry> entries_;
  unsigned long next_ = 0x100;
};

}  // namespace rt
