#include "runtime/ui/frame_handles.h"

#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace rt {

unsigned long FrameHandles::add_object(QObject* o) {
  if (!o) return 0;
  // The same object keeps its handle, as a window keeps its menu handle.
  for (const auto& [h, e] : entries_)
    if (e.object == o) return h;
  const unsigned long h = next_++;
  entries_[h] = Entry{o, {}};
  return h;
}

unsigned long FrameHandles::add(QMenuBar* bar) {
  return add_object(bar);
}
unsigned long FrameHandles::add(QMenu* menu) {
  return add_object(menu);
}
unsigned long FrameHandles::add(QWidget* widget) {
  return add_object(widget);
}

unsigned long FrameHandles::add(const QImage& image) {
  if (image.isNull()) return 0;
  const unsigned long h = next_++;
  entries_[h] = Entry{nullptr, image};
  return h;
}

template <class T>
T* FrameHandles::object_as(unsigned long h) const {
  auto it = entries_.find(h);
  return it == entries_.end() ? nullptr : qobject_cast<T*>(it->second.object.data());
}

QMenuBar* FrameHandles::menu_bar(unsigned long h) const {
  return object_as<QMenuBar>(h);
}
QMenu* FrameHandles::menu(unsigned long h) const {
  return object_as<QMenu>(h);
}
QWidget* FrameHandles::widget(unsigned long h) const {
  return object_as<QWidget>(h);
}

const QImage* FrameHandles::image(unsigned long h) const {
  auto it = entries_.find(h);
  if (it == entries_.end() || it->second.image.isNull()) return nullptr;
  return &it->second.image;
}

}  // namespace rt
