#include "runtime/ui/data_window_model.h"

#include "runtime/core/data_store.h"

namespace rt {

DataWindowModel::DataWindowModel(DataStore* store, QObject* parent)
    : QAbstractTableModel(parent), store_(store) {
  connect_store();
}

void DataWindowModel::set_store(DataStore* store) {
  beginResetModel();
  disconnect(store_, nullptr, this, nullptr);
  store_ = store;
  connect_store();
  endResetModel();
}

void DataWindowModel::connect_store() {
  connect(store_, &DataStore::rows_about_to_reset, this, &DataWindowModel::beginResetModel);
  connect(store_, &DataStore::rows_reset, this, &DataWindowModel::endResetModel);
  connect(store_, &DataStore::row_about_to_insert, this, [this](long row) {
    beginInsertRows({}, static_cast<int>(row - 1), static_cast<int>(row - 1));
  });
  connect(store_, &DataStore::row_inserted, this, &DataWindowModel::endInsertRows);
  connect(store_, &DataStore::row_about_to_remove, this, [this](long row) {
    beginRemoveRows({}, static_cast<int>(row - 1), static_cast<int>(row - 1));
  });
  connect(store_, &DataStore::row_removed, this, &DataWindowModel::endRemoveRows);
  connect(store_, &DataStore::item_changed, this, [this](long row, int col) {
    const QModelIndex i = index(static_cast<int>(row - 1), col - 1);
    emit dataChanged(i, i);
  });
}

void DataWindowModel::set_read_only(bool on) {
  read_only_ = on;
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int DataWindowModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(store_->row_count());
}

int DataWindowModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : store_->column_count();
}

QVariant DataWindowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const long row = index.row() + 1;
  const int col = index.column() + 1;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QString::fromStdString(store_->display_text(row, col));
    case Qt::EditRole:
      return QString::fromStdString(as_string(store_->get_item(row, col)));
    case Qt::TextAlignmentRole: {
      const DataColumn* c = store_->column(col);
      const bool number = c && (c->type == ColumnType::Long || c->type == ColumnType::Double) &&
                          c->edit != EditStyle::DropDownCodeTable;
      return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
      return {};
  }
}

QVariant DataWindowModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Vertical) return section + 1;
  const DataColumn* c = store_->column(section + 1);
  if (!c) return {};
  return QString::fromStdString(c->header.empty() ? c->name : c->header);
}

Qt::ItemFlags DataWindowModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const DataColumn* c = store_->column(index.column() + 1);
  if (!read_only_ && c && c->edit != EditStyle::DisplayOnly) f |= Qt::ItemIsEditable;
  return f;
}

}  // namespace rt
