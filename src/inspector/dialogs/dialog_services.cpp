#include "inspector/dialogs/dialog_services.h"

#include <QFileDialog>
#include <QMessageBox>

#include "inspector/dialogs/add_field_dialog.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

QtDialogServices::QtDialogServices() = default;
QtDialogServices::~QtDialogServices() = default;

void QtDialogServices::ShowMessage(QWidget* parent, const std::string& caption, const std::string& text, Icon icon) {
  QMessageBox box(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Information,
                  qt::ToQString(caption), qt::ToQString(text), QMessageBox::Ok, parent);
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
  QString path = QFileDialog::getOpenFileName(parent, "Data Link File", qt::ToQString(folder),
                                              "Data link files (*.udl)");
  if (path.isEmpty()) return std::nullopt;
  return qt::ToStdString(path);
}

}  // namespace mardelle
