#pragma once
// The font dialog of font rows: face, colour, style sheet class, size, the
// enabled flag and the four style flags of a control's font.
#include <QDialog>

#include "inspector/colour_combo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace mardelle {

class TIWFont;

class TWebFontBoxForm : public QDialog {
  Q_OBJECT
 public:
  explicit TWebFontBoxForm(QWidget* parent = nullptr);

  // Shows the font, asks, and on OK after any change writes the inputs into
  // the font and answers true.
  bool Execute(TIWFont& font);

  // The steps of Execute around the modal run.
  void Load(const TIWFont& font);
  bool Answer(TIWFont& font) const;

  QComboBox* ComboBox1;       // Name
  WebColorCombo* ColorBox1;   // Color
  QLineEdit* Edit1;           // CSS Style
  QSpinBox* SpinEdit1;        // Size
  QLabel* Panel1;             // Sample
  QCheckBox* CheckBox1;       // Enabled
  QCheckBox* CheckBox2;       // Bold
  QCheckBox* CheckBox3;       // Italic
  QCheckBox* CheckBox4;       // UnderLine
  QCheckBox* CheckBox5;       // StrikeOut
  QPushButton* Button1;       // OK
  QPushButton* Button2;       // Cancel

 private:
  void Changed();
  void UpdateSample();
  uint8_t ChosenStyle() const;

  bool FResult = false;
  bool FModified = false;
};

// Runs the font dialog on the font; false without a font. On true the font
// has been changed in place.
bool EditWebFont(TIWFont* font);

}  // namespace mardelle
