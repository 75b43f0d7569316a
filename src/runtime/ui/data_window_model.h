#pragma once

#include <QAbstractTableModel>

namespace rt {

class DataStore;

// The table model over a DataStore: texts are made only for the cells a view asks for.
class DataWindowModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit DataWindowModel(DataStore* store, QObject* parent = nullptr);

  void set_store(DataStore* store);
  DataStore* store() const { return store_; }
  void set_read_only(bool on);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void connect_store();

  DataStore* store_;
  bool read_only_ = false;
};

}  // namespace rt
