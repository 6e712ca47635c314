#include "inspector/dialogs/grid_columns_dialog.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>

#include "inspector/dialogs/dialog_layout.h"
#include "inspector/dialogs/dialog_services.h"
#include "inspector/dialogs/drop_list.h"
#include "model/objects/db_control_objects.h"
#include "model/properties/colour_names.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

namespace {

constexpr int32_t kNone = 0x1FFFFFFF;

// A sunken panel that shows "Font" in a font and reports clicks.
class FontPanel : public QLabel {
 public:
  FontPanel(std::function<void()> click, QWidget* parent) : QLabel("Font", parent), click_(std::move(click)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setCursor(Qt::PointingHandCursor);
  }
  void Show(const TIWFont& f) {
    QFont font = this->font();
    if (!f.FontName().empty()) font.setFamily(qt::ToQString(f.FontName()));
    if (f.Size() > 0) font.setPixelSize((f.Size() * 96 + 36) / 72);
    font.setBold(f.Style() & fsBold);
    font.setItalic(f.Style() & fsItalic);
    font.setUnderline(f.Style() & fsUnderline);
    font.setStrikeOut(f.Style() & fsStrikeOut);
    setFont(font);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override { click_(); }

 private:
  std::function<void()> click_;
};

}  // namespace

ColourBox::ColourBox(QWidget* parent) : QComboBox(parent) {
  for (const ColorName& c : ColorNames()) addItem(c.name, QVariant::fromValue<int>(c.color));
  if (findData(QVariant::fromValue<int>(kNone)) < 0) addItem("None", QVariant::fromValue<int>(kNone));
  addItem("Custom...", QVariant());
  picker_ = [this](int32_t start) -> std::optional<int32_t> {
    QColor c = QColorDialog::getColor(QColor(start & 0xFF, (start >> 8) & 0xFF, (start >> 16) & 0xFF), this);
    if (!c.isValid()) return std::nullopt;
    return c.red() | (c.green() << 8) | (c.blue() << 16);
  };
  connect(this, &QComboBox::activated, this, &ColourBox::Chosen);
}

int32_t ColourBox::Colour() const {
  QVariant v = currentData();
  return v.isValid() ? v.toInt() : custom_;
}

void ColourBox::SetColour(int32_t colour) {
  int i = findData(QVariant::fromValue<int>(colour));
  if (i < 0) {
    custom_ = colour;
    i = count() - 1;
  }
  setCurrentIndex(i);
  last_ = i;
}

void ColourBox::Chosen(int index) {
  if (!itemData(index).isValid()) {
    // The list shows "Custom..." already: back to the colour held before
    // asking, so that a cancel changes nothing.
    setCurrentIndex(last_);
    const int32_t start = Colour();
    const std::optional<int32_t> picked = picker_ ? picker_(start == kNone ? 0 : start) : std::nullopt;
    if (!picked) return;
    custom_ = *picked;
    setCurrentIndex(index);
  }
  last_ = currentIndex();
  emit ColourChosen();
}

GridColumnDialog::GridColumnDialog(TMainWebForm* page, WebDBGrid& grid, TIWDBGridColumn* column,
                                   DialogServices& services, QWidget* parent)
    : QDialog(parent), editor_(grid, column), services_(services), settings_(editor_.Initial()) {
  setWindowTitle("DBGrid Column");
  setFixedSize(410, 258);
  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  auto* form = new QFormLayout(frame);
  title_ = new QLineEdit(qt::ToQString(settings_.title), frame);
  titleColour_ = new ColourBox(frame);
  titleColour_->SetColour(settings_.titleColor);
  titleFont_ = new FontPanel([this] { EditTitleFont(); }, frame);
  static_cast<FontPanel*>(titleFont_)->Show(settings_.titleFont);
  dataField_ = new QComboBox(frame);
  dataField_->setEditable(true);
  linkField_ = new QComboBox(frame);
  linkField_->setEditable(true);
  for (const std::string& n : editor_.FieldChoices(page)) {
    dataField_->addItem(qt::ToQString(n));
    linkField_->addItem(qt::ToQString(n));
  }
  dataField_->setCurrentIndex(-1);
  linkField_->setCurrentIndex(-1);
  dataField_->setEditText(qt::ToQString(settings_.dataField));
  linkField_->setEditText(qt::ToQString(settings_.linkField));
  colour_ = new ColourBox(frame);
  colour_->SetColour(settings_.color);
  columnFont_ = new FontPanel([this] { EditColumnFont(); }, frame);
  static_cast<FontPanel*>(columnFont_)->Show(settings_.font);
  alignment_ = new QComboBox(frame);
  alignment_->addItems({"Center", "Left", "Right"});
  alignment_->setCurrentIndex(alignment_->findText(qt::ToQString(settings_.alignment)));
  width_ = new QSpinBox(frame);
  width_->setRange(0, 20000);
  width_->setValue(settings_.width);
  form->addRow("Title:", title_);
  form->addRow("Title Color:", titleColour_);
  form->addRow("Title Font:", titleFont_);
  form->addRow("Data Field:", dataField_);
  form->addRow("Link Field:", linkField_);
  form->addRow("Color:", colour_);
  form->addRow("Font:", columnFont_);
  form->addRow("Alignment:", alignment_);
  form->addRow("Width:", width_);
  QPushButton* ok = PlaceBesideOkCancel(*this, frame);
  auto touched = [this] { modified_ = true; };
  connect(title_, &QLineEdit::textChanged, this, touched);
  connect(titleColour_, &ColourBox::ColourChosen, this, touched);
  connect(colour_, &ColourBox::ColourChosen, this, touched);
  connect(dataField_, &QComboBox::editTextChanged, this, touched);
  connect(linkField_, &QComboBox::editTextChanged, this, touched);
  connect(alignment_, &QComboBox::currentIndexChanged, this, touched);
  connect(width_, &QSpinBox::valueChanged, this, [this] {
    modified_ = true;
    settings_.widthTouched = true;
  });
  connect(ok, &QPushButton::clicked, this, &GridColumnDialog::Ok);
}

void GridColumnDialog::EditTitleFont() {
  if (!services_.EditWebFont(this, settings_.titleFont)) return;
  static_cast<FontPanel*>(titleFont_)->Show(settings_.titleFont);
  modified_ = true;
}

void GridColumnDialog::EditColumnFont() {
  if (!services_.EditWebFont(this, settings_.font)) return;
  static_cast<FontPanel*>(columnFont_)->Show(settings_.font);
  modified_ = true;
}

void GridColumnDialog::Ok() {
  settings_.title = qt::ToStdString(title_->text());
  settings_.titleColor = titleColour_->Colour();
  settings_.dataField = qt::ToStdString(dataField_->currentText());
  settings_.linkField = qt::ToStdString(linkField_->currentText());
  settings_.color = colour_->Colour();
  settings_.alignment = qt::ToStdString(alignment_->currentText());
  settings_.width = width_->value();
  result_ = editor_.Ok(settings_, modified_);
  if (result_) accept();
  else reject();
}

GridColumnsDialog::GridColumnsDialog(TMainWebForm* page, WebDBGrid& grid, DialogServices& services, QWidget* parent)
    : QDialog(parent), page_(page), editor_(grid), services_(services) {
  setWindowTitle("DBGrid Columns");
  resize(470, 315);
  auto* bar = new QToolBar(this);
  auto add = [&](const char* hint, QStyle::StandardPixmap icon, void (GridColumnsDialog::*slot)()) {
    connect(AddToolAction(*bar, hint, icon), &QAction::triggered, this, slot);
  };
  add("Add", QStyle::SP_FileDialogNewFolder, &GridColumnsDialog::Add);
  add("Select and Add", QStyle::SP_FileDialogListView, &GridColumnsDialog::SelectAndAdd);
  add("Delete", QStyle::SP_TrashIcon, &GridColumnsDialog::Delete);
  add("Edit", QStyle::SP_FileDialogDetailedView, &GridColumnsDialog::Edit);
  bar->addSeparator();
  add("Move Up", QStyle::SP_ArrowUp, &GridColumnsDialog::MoveUp);
  add("Move Down", QStyle::SP_ArrowDown, &GridColumnsDialog::MoveDown);
  bar->addSeparator();
  connect(AddToolAction(*bar, "Close", QStyle::SP_DialogCloseButton), &QAction::triggered, this, &QDialog::accept);

  list_ = new DropList(this);
  list_->setHeaderLabels({"Title", "DataField", "LinkField", "Width"});
  for (int c = 0; c < 4; ++c) list_->setColumnWidth(c, 100);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &GridColumnsDialog::Edit);
  connect(list_, &DropList::Dropped, this, &GridColumnsDialog::Drop);
  status_ = PlaceListEditor(*this, bar, list_);
  Fill();
}

void GridColumnsDialog::Fill() {
  list_->clear();
  for (const ColumnItem& c : editor_.Items())
    new QTreeWidgetItem(list_, {qt::ToQString(c.title), qt::ToQString(c.dataField), qt::ToQString(c.linkField),
                                qt::ToQString(c.width)});
  status_->setText(qt::ToQString(editor_.StatusText()));
}

void GridColumnsDialog::ShowMoved(int row) {
  if (row < 0) return;
  Fill();
  list_->SelectRow(row);
}

void GridColumnsDialog::Add() {
  GridColumnDialog dialog(page_, editor_.Grid(), nullptr, services_, this);
  services_.RunModal(dialog);
  if (!dialog.Result()) return;
  editor_.NoteChanged();
  Fill();
}

void GridColumnsDialog::Edit() {
  int row = list_->FirstSelected();
  if (row < 0 || row >= editor_.Grid().Columns.Count()) return;
  GridColumnDialog dialog(page_, editor_.Grid(), &editor_.Grid().Columns[row], services_, this);
  services_.RunModal(dialog);
  if (!dialog.Result()) return;
  editor_.NoteChanged();
  Fill();
}

void GridColumnsDialog::SelectAndAdd() {
  std::string offer;
  if (!editor_.SelectOffer(offer)) {
    services_.ShowMessage(this, "Select and Add", "DBGrid Missing DataSet", DialogServices::Icon::Information);
    return;
  }
  std::string chosen = services_.ChooseLines(this, offer, "Add Columns");
  if (chosen.empty()) return;
  editor_.AddColumns(chosen);
  Fill();
}

void GridColumnsDialog::Delete() {
  std::vector<int> rows = list_->SelectedRows();
  if (rows.empty()) return;
  editor_.DeleteColumns(rows);
  Fill();
}

void GridColumnsDialog::MoveUp() { ShowMoved(editor_.MoveUp(list_->FirstSelected())); }
void GridColumnsDialog::MoveDown() { ShowMoved(editor_.MoveDown(list_->FirstSelected())); }
void GridColumnsDialog::Drop(int from, int onto) { ShowMoved(editor_.Drop(from, onto)); }

}  // namespace mardelle
