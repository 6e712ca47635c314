#include "inspector/dialogs/dialog_services.h"

#include <QFileDialog>
#include <QMessageBox>

#include "inspector/dialogs/add_field_dialog.h"

namespace mardelle {

QtDialogServices::QtDialogServices() = default;
QtDialogServices::~QtDialogServices() = default;

void QtDialogServices::ShowMessage(QWidget* parent, const std::string& caption, const std::string& text, Icon icon) {
  QMessageBox box(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Information,
                  QString::fromUtf8(caption.c_str()), QString::fromUtf8(text.c_str()), QMessageBox::Ok, parent);
  box.exec();
}

int QtDialogServices::RunModal(QDialog& dialog) { return dialog.exec(); }

std::string QtDialogServices::ChooseLines(QWidget* parent, const std::string& list, const std::string& caption) {
  if (!addField_) addField_ = std::make_unique<AddFieldDialog>();
  addField_->Load(list, caption);
  if (parent) addField_->move(parent->geometry().center() - addField_->rect().center());
  if (addField_->exec() != QDialog::Accepted) return "";
  return addField_->Selected();
}

bool QtDialogServices::EditWebFont(QWidget* parent, TIWFont& font) {
  return fontEditor_ ? fontEditor_(parent, font) : false;
}

std::optional<std::string> QtDialogServices::ChooseDataLinkFile(QWidget* parent, const std::string& folder) {
  QString path = QFileDialog::getOpenFileName(parent, "Data Link File", QString::fromUtf8(folder.c_str()),
                                              "Data link files (*.udl)");
  if (path.isEmpty()) return std::nullopt;
  return path.toUtf8().toStdString();
}

}  // namespace mardelle
