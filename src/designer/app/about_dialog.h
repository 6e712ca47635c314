#pragma once
#include <QDialog>

namespace mardelle {

// "About Mardelle": the product, its version and the maker's addresses.
class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace mardelle
