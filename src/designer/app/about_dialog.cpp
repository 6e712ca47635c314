#include "designer/app/about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "designer/app/about_info.h"

namespace mardelle {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("About Mardelle");
  auto* title = new QLabel(QString(" Mardelle %1 ").arg(kProductVersion), this);
  QFont f;
  f.setFamilies({"Impact", "DejaVu Sans Condensed", "DejaVu Sans"});
  f.setStyleHint(QFont::SansSerif);
  f.setBold(true);
  f.setPixelSize(28);
  f.setItalic(true);
  title->setFont(f);
  title->setStyleSheet("color: blue");
  auto* text = new QLabel(QString("A visual designer for database-backed web applications.<br><br>"
                                  "Support: <a href=\"mailto:%1\">%1</a><br>"
                                  "Web: <a href=\"%2\">%2</a>")
                              .arg(kSupportAddress, kHomePage),
                          this);
  text->setTextFormat(Qt::RichText);
  text->setOpenExternalLinks(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(text);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace mardelle
