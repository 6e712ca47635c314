#include "inspector/dialogs/data_preview_dialog.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <limits>

#include "inspector/dialogs/dialog_services.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

int PreviewModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(std::min<int64_t>(rows_->RowCount(), std::numeric_limits<int>::max()));
}

int PreviewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_->ColumnCount(); }

QVariant PreviewModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  try {
    return qt::ToQString(rows_->Text(index.row(), index.column()));
  } catch (const std::exception&) {
    // A page that cannot be read (the database went away) shows empty cells.
    return {};
  }
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return qt::ToQString(rows_->ColumnName(section));
}

DataPreviewDialog::DataPreviewDialog(DataSet& dataSet, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Data Preview");
  resize(544, 375);
  setSizeGripEnabled(true);
  grid_ = new QTableView(this);
  model_ = new PreviewModel(std::make_unique<PreviewRows>(dataSet), this);
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setShowGrid(true);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Every row has the same height, so the view never measures rows it does not show.
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_);
}

void ShowDataPreview(DataSet& dataSet, DialogServices& services, QWidget* parent) {
  std::unique_ptr<DataPreviewDialog> dialog;
  try {
    dialog = std::make_unique<DataPreviewDialog>(dataSet, parent);
  } catch (const std::exception& e) {
    services.ShowMessage(parent, "Error", e.what(), DialogServices::Icon::Error);
    return;
  }
  services.RunModal(*dialog);
}

}  // namespace mardelle
