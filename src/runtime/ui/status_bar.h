#pragma once

#include <QFont>
#include <QIcon>
#include <QWidget>
#include <string>
#include <vector>

class QLabel;

namespace rt {

// A row of panels, each with a width in pixels, a text and an optional icon.
class StatusBar : public QWidget {
  Q_OBJECT

 public:
  explicit StatusBar(QWidget* parent = nullptr, const std::string& name = {});

  int add_panel(int width_px, const std::string& text, const QIcon& icon = QIcon());
  int panel_count() const { return static_cast<int>(panels_.size()); }
  std::string panel_text(int index1) const;
  void set_panel_text(int index1, const std::string& text);
  void set_panel_icon(int index1, const QIcon& icon);
  int panel_width(int index1) const;
  void set_font(const QFont& font);
  QLabel* panel_label(int index1) const;

 private:
  struct Panel {
    QLabel* icon;
    QLabel* text;
    int width;
  };
  std::vector<Panel> panels_;
};

}  // namespace rt
