#include "inspector/dialogs/sql_params_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "inspector/dialogs/data_preview_dialog.h"
#include "inspector/dialogs/dialog_layout.h"
#include "inspector/dialogs/dialog_services.h"
#include "model/objects/database_objects.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {


SqlParamDialog::SqlParamDialog(Parameter& parameter, QWidget* parent) : QDialog(parent), editor_(parameter) {
  setWindowTitle("Edit SQL Parameter");
  setFixedSize(425, 129);
  auto* group = new QGroupBox(this);
  auto* form = new QFormLayout(group);
  name_ = new QLabel(qt::ToQString(editor_.Name()), group);
  name_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  type_ = new QComboBox(group);
  for (const std::string& n : SqlParamEditor::TypeNames()) type_->addItem(qt::ToQString(n));
  type_->setCurrentIndex(type_->findText(qt::ToQString(editor_.InitialType())));
  value_ = new QLineEdit(qt::ToQString(editor_.InitialValue()), group);
  form->addRow("Parameter Name:", name_);
  form->addRow("Data Type:", type_);
  form->addRow("Test Value:", value_);
  QPushButton* ok = PlaceBesideOkCancel(*this, group);
  connect(ok, &QPushButton::clicked, this, &SqlParamDialog::Ok);
}

void SqlParamDialog::Ok() {
  if (!editor_.Ok(qt::ToStdString(type_->currentText()), qt::ToStdString(value_->text()))) return;
  result_ = true;
  accept();
}

SqlParamsDialog::SqlParamsDialog(WebQuery& query, DialogServices& services, QWidget* parent)
    : QDialog(parent), editor_(query), services_(services) {
  setWindowTitle("SQL and Parameters");
  resize(431, 325);
  auto* bar = new QToolBar(this);
  QAction* edit = bar->addAction("Edit Parameter");
  edit->setToolTip("Edit Parameter");
  bar->addSeparator();
  QAction* preview = bar->addAction("Data Preview");
  preview->setToolTip("Data Preview");
  bar->addSeparator();
  QAction* close = bar->addAction("Close");
  close->setToolTip("Close");
  connect(edit, &QAction::triggered, this, &SqlParamsDialog::EditParameter);
  connect(preview, &QAction::triggered, this, &SqlParamsDialog::DataPreview);
  connect(close, &QAction::triggered, this, &QDialog::accept);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  memo_ = new QPlainTextEdit(splitter);
  memo_->setMinimumHeight(30);
  memo_->setPlainText(qt::ToQString(editor_.InitialText()));
  list_ = new QTreeWidget(splitter);
  list_->setHeaderLabels({"Parameter Name", "Data Type"});
  list_->setColumnWidth(0, 200);
  list_->setColumnWidth(1, 100);
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->header()->setSectionsClickable(false);
  splitter->setSizes({64, 200});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(splitter);
  layout->addWidget(new QStatusBar(this));
  Fill();
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
    try {
      editor_.TextChanged(qt::ToStdString(memo_->toPlainText()));
    } catch (const std::exception& e) {
      services_.ShowMessage(this, "Error", e.what(), DialogServices::Icon::Error);
    }
    Fill();
  });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &SqlParamsDialog::EditParameter);
}

void SqlParamsDialog::Fill() {
  list_->clear();
  for (const ParamItem& p : editor_.Items())
    new QTreeWidgetItem(list_, {qt::ToQString(p.name), qt::ToQString(p.dataType)});
}

void SqlParamsDialog::EditParameter() {
  QTreeWidgetItem* item = list_->currentItem();
  if (!item) return;
  Parameter* p = editor_.ParamAt(list_->indexOfTopLevelItem(item));
  if (!p) return;
  SqlParamDialog dialog(*p, this);
  if (services_.RunModal(dialog) == QDialog::Accepted && dialog.Result()) {
    Fill();
    editor_.NoteChanged();
  }
}

void SqlParamsDialog::DataPreview() {
  // The preview reads with the current text and parameter values.
  ShowDataPreview(editor_.Query(), services_, this);
}

}  // namespace mardelle
