#include "inspector/web_font_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "qt_shared/qt_fonts.h"
#include "qt_shared/qt_strings.h"
#include "web/font.h"

namespace mardelle {


TWebFontBoxForm::TWebFontBoxForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Font"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(458, 219);

  auto* group = new QGroupBox(this);
  ComboBox1 = new QComboBox(group);
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ColorBox1 = new WebColorCombo(true, group);
  Edit1 = new QLineEdit(group);
  SpinEdit1 = new QSpinBox(group);
  SpinEdit1->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  Panel1 = new QLabel(QStringLiteral("ABCD abcd 1234"), group);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Sunken);
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setMinimumHeight(40);
  CheckBox1 = new QCheckBox(QStringLiteral("Enabled"), group);
  CheckBox2 = new QCheckBox(QStringLiteral("Bold"), group);
  CheckBox3 = new QCheckBox(QStringLiteral("Italic"), group);
  CheckBox4 = new QCheckBox(QStringLiteral("UnderLine"), group);
  CheckBox5 = new QCheckBox(QStringLiteral("StrikeOut"), group);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Name:"), ComboBox1);
  form->addRow(QStringLiteral("Color:"), ColorBox1);
  form->addRow(QStringLiteral("CSS Style:"), Edit1);
  form->addRow(QStringLiteral("Size:"), SpinEdit1);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Sample:"), group));
  right->addWidget(Panel1, 1);
  // Two to a row: three captions side by side do not fit half the dialog.
  auto* boxes = new QGridLayout;
  boxes->setVerticalSpacing(0);
  boxes->addWidget(CheckBox1, 0, 0);
  boxes->addWidget(CheckBox2, 1, 0);
  boxes->addWidget(CheckBox3, 1, 1);
  boxes->addWidget(CheckBox4, 2, 0);
  boxes->addWidget(CheckBox5, 2, 1);
  right->addLayout(boxes);
  auto* inner = new QHBoxLayout(group);
  inner->addLayout(form, 1);
  inner->addLayout(right, 1);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Cancel"), this);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(Button1);
  bottom->addWidget(Button2);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(group, 1);
  outer->addLayout(bottom);

  connect(ComboBox1, &QComboBox::editTextChanged, this, &TWebFontBoxForm::Changed);
  connect(ColorBox1, &WebColorCombo::ColorChosen, this, &TWebFontBoxForm::Changed);
  connect(Edit1, &QLineEdit::textChanged, this, &TWebFontBoxForm::Changed);
  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TWebFontBoxForm::Changed);
  for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
    connect(box, &QCheckBox::toggled, this, &TWebFontBoxForm::Changed);
  connect(Button1, &QPushButton::clicked, this, [this] {
    FResult = FModified;
    accept();
  });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TWebFontBoxForm::Load(const TIWFont& font) {
  ComboBox1->clear();
  ComboBox1->addItems(QFontDatabase::families());
  ComboBox1->setEditText(qt::ToQString(font.FontName()));
  ColorBox1->SetColor(font.Color());
  Edit1->setText(qt::ToQString(font.CSSStyle));
  SpinEdit1->setValue(font.Size());
  CheckBox1->setChecked(font.Enabled);
  CheckBox2->setChecked(font.Style() & fsBold);
  CheckBox3->setChecked(font.Style() & fsItalic);
  CheckBox4->setChecked(font.Style() & fsUnderline);
  CheckBox5->setChecked(font.Style() & fsStrikeOut);
  UpdateSample();
  FResult = false;
  FModified = false;
}

bool TWebFontBoxForm::Answer(TIWFont& font) const {
  if (!FResult) return false;
  font.SetFontName(qt::ToStdString(ComboBox1->currentText()));
  font.SetColor(ColorBox1->Color());
  font.SetSize(SpinEdit1->value());
  font.SetStyle(ChosenStyle());
  font.CSSStyle = qt::ToStdString(Edit1->text());
  font.Enabled = CheckBox1->isChecked();
  return true;
}

bool TWebFontBoxForm::Execute(TIWFont& font) {
  Load(font);
  exec();
  return Answer(font);
}

uint8_t TWebFontBoxForm::ChosenStyle() const {
  uint8_t style = 0;
  if (CheckBox2->isChecked()) style |= fsBold;
  if (CheckBox3->isChecked()) style |= fsItalic;
  if (CheckBox4->isChecked()) style |= fsUnderline;
  if (CheckBox5->isChecked()) style |= fsStrikeOut;
  return style;
}

void TWebFontBoxForm::Changed() {
  FModified = true;
  UpdateSample();
}

void TWebFontBoxForm::UpdateSample() {
  TIWFont sample;
  sample.SetFontName(qt::ToStdString(ComboBox1->currentText()));
  sample.SetColor(ColorBox1->Color());
  sample.SetSize(SpinEdit1->value());
  sample.SetStyle(ChosenStyle());
  const SurfaceFont f = ObjectSurfaceFont(sample);
  Panel1->setFont(f.font);
  QPalette pal = Panel1->palette();
  pal.setColor(QPalette::WindowText, f.color);
  Panel1->setPalette(pal);
}

bool EditWebFont(TIWFont* font) {
  if (!font) return false;
  TWebFontBoxForm form;
  return form.Execute(*font);
}

}  // namespace mardelle
