#pragma once

#include <QStyledItemDelegate>
#include <string>

namespace rt {

class DataWindow;

// Editors by the column's edit style (a line edit, or a drop-down list of the code table's
// display values). Leaving an editor goes through the DataWindow's validation, so a rejected
// value keeps its editor open.
class DataWindowDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit DataWindowDelegate(DataWindow* view);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

  // The editor's value as the column stores it (a code table's data value as text).
  static std::string editor_text(const QWidget* editor);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  DataWindow* view_;
};

}  // namespace rt
