#include "inspector/web_color_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "inspector/colour_entries.h"
#include "qt_shared/qt_colors.h"
#include "qt_shared/qt_strings.h"
#include "web/color.h"

namespace mardelle {

TWebColorBoxForm::TWebColorBoxForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Color"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(377, 189);

  auto* group = new QGroupBox(this);
  ColorBox1 = new WebColorCombo(false, group);
  auto* grid = new QGridLayout;
  grid->setSpacing(1);
  const std::vector<ColorName> standard = StandardColours();
  for (size_t i = 0; i < standard.size(); ++i) {
    auto* cell = new QToolButton(group);
    cell->setFixedSize(22, 22);
    cell->setFocusPolicy(Qt::NoFocus);
    cell->setToolTip(qt::ToQString(standard[i].name));
    const QColor c = SurfaceColor(standard[i].color, Qt::white);
    cell->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid gray; }").arg(c.name()));
    const int32_t value = standard[i].color;
    connect(cell, &QToolButton::clicked, this, [this, value] {
      ColorBox1->SetColor(value);
      Chosen();
      ColorBox1->setFocus();
    });
    grid->addWidget(cell, static_cast<int>(i / 4), static_cast<int>(i % 4));
    ColorGrid1.push_back(cell);
  }
  Panel1 = new QLabel(group);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Sunken);
  Panel1->setAlignment(Qt::AlignCenter);
  Button1 = new QPushButton(QStringLiteral("None"), group);
  Button2 = new QPushButton(QStringLiteral("Custom..."), group);

  auto* right = new QVBoxLayout;
  right->addWidget(ColorBox1);
  right->addWidget(Panel1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  right->addLayout(buttons);
  right->addStretch();
  auto* inner = new QHBoxLayout(group);
  inner->addLayout(grid);
  inner->addLayout(right, 1);

  Button3 = new QPushButton(QStringLiteral("OK"), this);
  Button3->setDefault(true);
  Button4 = new QPushButton(QStringLiteral("Cancel"), this);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(Button3);
  bottom->addWidget(Button4);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(group, 1);
  outer->addLayout(bottom);

  connect(ColorBox1, &WebColorCombo::ColorChosen, this, &TWebColorBoxForm::Chosen);
  connect(Button1, &QPushButton::clicked, this, [this] {
    ColorBox1->SetColor(clNone);
    Chosen();
    ColorBox1->setFocus();
  });
  connect(Button2, &QPushButton::clicked, this, [this] {
    if (ColorBox1->PickCustom()) Chosen();
    ColorBox1->setFocus();
  });
  connect(Button3, &QPushButton::clicked, this, [this] {
    FResult = FModified;
    accept();
  });
  connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
}

void TWebColorBoxForm::Load(int32_t color) {
  given_ = color;
  ColorBox1->SetColor(color);
  UpdatePanel();
  FModified = false;
  FResult = false;
}

bool TWebColorBoxForm::Answer(int32_t& color) const {
  if (!FResult || ColorBox1->Color() == given_) return false;
  color = ColorBox1->Color();
  return true;
}

bool TWebColorBoxForm::Execute(int32_t& color) {
  Load(color);
  exec();
  return Answer(color);
}

void TWebColorBoxForm::Chosen() {
  UpdatePanel();
  FModified = true;
}

void TWebColorBoxForm::UpdatePanel() {
  Panel1->setText(QStringLiteral("%1").arg(static_cast<uint32_t>(ColorBox1->Color()), 8, 16, QLatin1Char('0')).toUpper());
}

bool EditWebColor(int32_t& color) {
  TWebColorBoxForm form;
  return form.Execute(color);
}

}  // namespace mardelle
