#include "runtime/ui/data_window_delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "runtime/core/data_store.h"
#include "runtime/ui/data_window.h"

namespace rt {

DataWindowDelegate::DataWindowDelegate(DataWindow* view) : QStyledItemDelegate(view), view_(view) {}

QWidget* DataWindowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  const DataColumn* c = view_->store().column(index.column() + 1);
  if (!c || c->edit == EditStyle::DisplayOnly) return nullptr;
  if (c->edit == EditStyle::DropDownCodeTable) {
    auto* box = new QComboBox(parent);
    for (const CodeTableEntry& e : c->code_table)
      box->addItem(QString::fromStdString(e.display), QString::fromStdString(as_string(e.data)));
    box->setAccessibleName(QString::fromStdString(c->header.empty() ? c->name : c->header));
    return box;
  }
  QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
  w->setAccessibleName(QString::fromStdString(c->header.empty() ? c->name : c->header));
  return w;
}

void DataWindowDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString value = index.data(Qt::EditRole).toString();
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    // The entry whose display the cell shows (a value outside the code table selects none).
    const QString shown = index.data(Qt::DisplayRole).toString();
    box->setCurrentIndex(box->findText(shown, Qt::MatchExactly));
    return;
  }
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(value);
    line->selectAll();
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void DataWindowDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {
  // Values reach the store only through DataWindow::accept_text, which validates them.
}

std::string DataWindowDelegate::editor_text(const QWidget* editor) {
  if (const auto* box = qobject_cast<const QComboBox*>(editor))
    return box->currentIndex() < 0 ? std::string() : box->currentData().toString().toStdString();
  if (const auto* line = qobject_cast<const QLineEdit*>(editor)) return line->text().toStdString();
  return {};
}

bool DataWindowDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (!editor) return false;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Escape:
        return QStyledItemDelegate::eventFilter(object, event);
      case Qt::Key_Return:
      case Qt::Key_Enter:
        view_->accept_text();
        return true;
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        view_->leave_editor(key);
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
        // A drop-down list moves through its own entries.
        if (qobject_cast<QComboBox*>(editor)) return false;
        view_->leave_editor(key);
        return true;
      default:
        return false;
    }
  }
  if (event->type() == QEvent::FocusOut) {
    // Focus into the editor's own drop-down is not leaving it.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason ||
        QApplication::activePopupWidget() || editor->isAncestorOf(QApplication::focusWidget()))
      return false;
    view_->editor_focus_lost();
    return true;
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace rt
