#include "designer/wizards/data_wizard_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <exception>

#include "qt_shared/qt_strings.h"

namespace mardelle {

namespace {

enum Page { kSelectTable, kListEdit, kButtons };

struct PageHeading {
  const char* title;
  const char* text;
};
constexpr PageHeading kHeadings[] = {
    {"Select a Table", "Choose the table the page shows, and whether a table or a query reads it."},
    {"Select Fields", "Choose the fields to keep, the fields to edit and the grid's columns."},
    {"Select Buttons", "Choose the command buttons the page gets."}};

QListWidget* MultiList(const char* name) {
  auto* list = new QListWidget;
  list->setObjectName(name);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return list;
}

QStringList Selected(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) out << list->item(i)->text();
  return out;
}

std::vector<std::string> SelectedNames(const QListWidget* list) {
  std::vector<std::string> out;
  for (const QString& s : Selected(list)) out.push_back(qt::ToStdString(s));
  return out;
}

// Fills a list with the names, all of them selected, without telling anyone.
void FillAllSelected(QListWidget* list, const QStringList& names) {
  QSignalBlocker block(list);
  list->clear();
  list->addItems(names);
  list->selectAll();
}

}  // namespace

DataWizardDialog::DataWizardDialog(const std::vector<std::string>& tableNames, EditableFieldLister fieldsOf,
                                   WizardMessage message, QWidget* parent)
    : QDialog(parent), fieldsOf_(std::move(fieldsOf)), message_(std::move(message)) {
  setWindowTitle("Data Wizard");
  auto* heading = new QWidget;
  heading->setAutoFillBackground(true);
  title_ = new QLabel;
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  text_ = new QLabel;
  auto* headingLayout = new QVBoxLayout(heading);
  headingLayout->addWidget(title_);
  headingLayout->addWidget(text_);

  pages_ = new QStackedWidget;
  pages_->addWidget(TablePage());
  pages_->addWidget(FieldsPage());
  pages_->addWidget(ButtonsPage());

  back_ = new QPushButton("< Back");
  next_ = new QPushButton("Next >");
  auto* cancel = new QPushButton("Cancel");
  back_->setObjectName("back");
  next_->setObjectName("next");
  next_->setDefault(true);
  // Enter always means "Next >" (or "Finish"), wherever the focus is.
  back_->setAutoDefault(false);
  cancel->setAutoDefault(false);
  connect(back_, &QPushButton::clicked, this, &DataWizardDialog::Back);
  connect(next_, &QPushButton::clicked, this, &DataWizardDialog::Next);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(back_);
  buttonRow->addWidget(next_);
  buttonRow->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttonRow);

  for (const std::string& name : tableNames) table_->addItem(qt::ToQString(name));
  table_->setCurrentIndex(-1);
  table_->setEditText(QString());
  ShowPage(kSelectTable);
  table_->setFocus();
}

QWidget* DataWizardDialog::TablePage() {
  auto* page = new QWidget;
  table_ = new QComboBox;
  table_->setObjectName("tableName");
  table_->setEditable(true);
  auto* type = new QGroupBox("Data Set Type");
  asTable_ = new QRadioButton("Table");
  asQuery_ = new QRadioButton("Query");
  asQuery_->setObjectName("query");
  asTable_->setChecked(true);
  auto* typeLayout = new QVBoxLayout(type);
  typeLayout->addWidget(asTable_);
  typeLayout->addWidget(asQuery_);
  auto* layout = new QFormLayout(page);
  layout->addRow("Table Name:", table_);
  layout->addRow(type);
  return page;
}

QWidget* DataWizardDialog::FieldsPage() {
  auto* page = new QWidget;
  fields_ = MultiList("fields");
  editable_ = new QCheckBox("Editable");
  editable_->setChecked(true);
  editableFields_ = MultiList("editableFields");
  showGrid_ = new QCheckBox("Show DBGrid");
  showGrid_->setChecked(true);
  gridFields_ = MultiList("gridFields");
  hotTrack_ = new QCheckBox("DBGrid Hot Track");
  hotTrack_->setObjectName("hotTrack");
  hotTrackColumn_ = new QComboBox;
  hotTrackColumn_->setObjectName("hotTrackColumn");
  linkField_ = new QComboBox;
  linkField_->setObjectName("linkField");
  editable_->setObjectName("editable");
  showGrid_->setObjectName("showGrid");

  // Every change of a selection, by mouse or keys, refills what follows it.
  connect(fields_, &QListWidget::itemSelectionChanged, this, &DataWizardDialog::RefillDependents);
  connect(gridFields_, &QListWidget::itemSelectionChanged, this, &DataWizardDialog::RefillHotTrack);
  for (QCheckBox* box : {editable_, showGrid_, hotTrack_})
    connect(box, &QCheckBox::toggled, this, &DataWizardDialog::UpdateEnabled);

  auto* layout = new QGridLayout(page);
  layout->addWidget(new QLabel("Select Fields"), 0, 0);
  layout->addWidget(fields_, 1, 0, 3, 1);
  layout->addWidget(editable_, 0, 1);
  layout->addWidget(editableFields_, 1, 1, 3, 1);
  layout->addWidget(showGrid_, 0, 2);
  layout->addWidget(gridFields_, 1, 2);
  layout->addWidget(hotTrack_, 2, 2);
  auto* hot = new QFormLayout;
  hot->addRow("Hot Track Column", hotTrackColumn_);
  hot->addRow("Link Field (Key Field)", linkField_);
  layout->addLayout(hot, 3, 2);
  return page;
}

QWidget* DataWizardDialog::ButtonsPage() {
  auto* page = new QWidget;
  auto* group = new QGroupBox("Buttons");
  auto* grid = new QGridLayout(group);
  for (int i = 0; i < kWizardButtonCount; ++i) {
    buttons_[i] = new QCheckBox(kWizardButtonBoxes[i]);
    buttons_[i]->setObjectName(QString("button") + kWizardButtonBoxes[i]);
    buttons_[i]->setChecked(true);
    grid->addWidget(buttons_[i], i % 6, i / 6);
  }
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group);
  return page;
}

int DataWizardDialog::PageIndex() const { return pages_->currentIndex(); }

void DataWizardDialog::ShowPage(int index) {
  pages_->setCurrentIndex(index);
  title_->setText(kHeadings[index].title);
  text_->setText(kHeadings[index].text);
  back_->setEnabled(index != kSelectTable);
  next_->setText(index == kButtons ? "Finish" : "Next >");
  UpdateEnabled();
}

void DataWizardDialog::Next() {
  switch (PageIndex()) {
    case kSelectTable: {
      QString name = table_->currentText().trimmed();
      if (name.isEmpty()) {
        message_("Input or Select a Table Name First", "Information");
        return;
      }
      if (!listed_ || name != listedTable_) {
        std::vector<WizardField> listed;
        try {
          listed = fieldsOf_(qt::ToStdString(name));
        } catch (const std::exception& e) {
          message_(e.what(), "Error");
          return;
        }
        QStringList list;
        editableNames_.clear();
        for (const WizardField& f : listed) {
          list << qt::ToQString(f.name);
          if (f.editable) editableNames_ << list.back();
        }
        FillAllSelected(fields_, list);
        listedTable_ = name;
        listed_ = true;
        RefillDependents();
      }
      ShowPage(kListEdit);
      break;
    }
    case kListEdit: ShowPage(kButtons); break;
    default: accept(); break;
  }
}

void DataWizardDialog::Back() {
  if (PageIndex() > kSelectTable) ShowPage(PageIndex() - 1);
}

void DataWizardDialog::RefillDependents() {
  QStringList chosen = Selected(fields_);
  // A field no editor can show is not offered, so none is dropped unseen.
  QStringList editable;
  for (const QString& name : chosen)
    if (editableNames_.contains(name)) editable << name;
  FillAllSelected(editableFields_, editable);
  FillAllSelected(gridFields_, chosen);
  linkField_->clear();
  linkField_->addItems(chosen);
  RefillHotTrack();
}

void DataWizardDialog::RefillHotTrack() {
  hotTrackColumn_->clear();
  hotTrackColumn_->addItems(Selected(gridFields_));
}

void DataWizardDialog::UpdateEnabled() {
  editableFields_->setEnabled(editable_->isChecked());
  bool grid = showGrid_->isChecked();
  gridFields_->setEnabled(grid);
  hotTrack_->setEnabled(grid);
  buttons_[static_cast<int>(WizardButton::PriorPage)]->setEnabled(grid);
  buttons_[static_cast<int>(WizardButton::NextPage)]->setEnabled(grid);
  bool hot = grid && hotTrack_->isChecked();
  hotTrackColumn_->setEnabled(hot);
  linkField_->setEnabled(hot);
}

DataWizardChoices DataWizardDialog::Choices() const {
  DataWizardChoices c;
  c.tableName = qt::ToStdString(table_->currentText());
  c.query = asQuery_->isChecked();
  c.fields = SelectedNames(fields_);
  c.editable = editable_->isChecked();
  c.editableFields = SelectedNames(editableFields_);
  c.showGrid = showGrid_->isChecked();
  c.gridFields = SelectedNames(gridFields_);
  c.hotTrack = hotTrack_->isChecked();
  c.hotTrackColumn = qt::ToStdString(hotTrackColumn_->currentText());
  c.linkField = qt::ToStdString(linkField_->currentText());
  for (int i = 0; i < kWizardButtonCount; ++i) c.buttons[i] = buttons_[i]->isChecked();
  return c;
}

}  // namespace mardelle
