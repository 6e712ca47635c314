#pragma once
// "Data Preview": a read-only grid over a table's or query's rows, read a
// page at a time as the grid shows them.
#include <QAbstractTableModel>
#include <QDialog>
#include <memory>

#include "model/properties/editors/data_preview.h"

class QTableView;

namespace mardelle {

class DialogServices;

class PreviewModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit PreviewModel(std::unique_ptr<PreviewRows> rows, QObject* parent = nullptr)
      : QAbstractTableModel(parent), rows_(std::move(rows)) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  PreviewRows& Rows() const { return *rows_; }

 private:
  std::unique_ptr<PreviewRows> rows_;
};

class DataPreviewDialog : public QDialog {
  Q_OBJECT
 public:
  // Throws DataError when the rows cannot be read.
  DataPreviewDialog(DataSet& dataSet, QWidget* parent = nullptr);
  QTableView* Grid() const { return grid_; }
  PreviewModel* Model() const { return model_; }

 private:
  QTableView* grid_;
  PreviewModel* model_;
};

// Shows the data set's rows modally; a failure shows the data layer's message.
void ShowDataPreview(DataSet& dataSet, DialogServices& services, QWidget* parent);

}  // namespace mardelle
