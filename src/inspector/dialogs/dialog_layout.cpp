#include "inspector/dialogs/dialog_layout.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace mardelle {

QPushButton* PlaceBesideOkCancel(QDialog& dialog, QWidget* content, const QString& okText) {
  auto* ok = new QPushButton(okText, &dialog);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", &dialog);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(&dialog);
  layout->addWidget(content);
  layout->addLayout(buttons);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  return ok;
}

QLabel* PlaceListEditor(QDialog& dialog, QToolBar* bar, QWidget* list) {
  auto* statusBar = new QStatusBar(&dialog);
  auto* status = new QLabel(&dialog);
  status->setMinimumWidth(200);
  statusBar->addWidget(status);
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(list);
  layout->addWidget(statusBar);
  return status;
}

QAction* AddToolAction(QToolBar& bar, const char* hint, QStyle::StandardPixmap icon) {
  QAction* a = bar.addAction(bar.style()->standardIcon(icon), hint);
  a->setToolTip(hint);
  a->setObjectName(hint);
  return a;
}

}  // namespace mardelle
