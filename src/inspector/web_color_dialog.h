#pragma once
// The colour dialog of colour rows: a named colour, one of the 16 standard
// colours from a grid, any colour through the colour picker, or none.
#include <QDialog>
#include <cstdint>
#include <vector>

#include "inspector/colour_combo.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace mardelle {

class TWebColorBoxForm : public QDialog {
  Q_OBJECT
 public:
  explicit TWebColorBoxForm(QWidget* parent = nullptr);

  // Shows the colour, asks, and answers true only when OK follows a choice
  // of another colour; then color holds it.
  bool Execute(int32_t& color);

  // The steps of Execute around the modal run, for callers that drive the
  // dialog themselves.
  void Load(int32_t color);
  bool Answer(int32_t& color) const;

  void SetPicker(CustomColourPicker picker) { ColorBox1->SetPicker(std::move(picker)); }

  WebColorCombo* ColorBox1;
  std::vector<QToolButton*> ColorGrid1;
  QLabel* Panel1;
  QPushButton* Button1;  // None
  QPushButton* Button2;  // Custom...
  QPushButton* Button3;  // OK
  QPushButton* Button4;  // Cancel

 private:
  void Chosen();
  void UpdatePanel();

  bool FResult = false;
  bool FModified = false;
  int32_t given_ = 0;
};

// Runs the colour dialog on color; true when OK chose another colour.
bool EditWebColor(int32_t& color);

}  // namespace mardelle
