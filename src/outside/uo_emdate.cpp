/*
 * Sets up a date field with a font family list and an eight-character mask.
 */
#include "outside/uo_emdate.h"

#include <QFont>

uo_emdate::uo_emdate(QWidget* parent, const std::string& name) : rt::EditMask(parent, name) {
  QFont f = font();
  f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("WenQuanYi Micro Hei")});
  setFont(f);
  set_mask("yyyymmdd");
}
