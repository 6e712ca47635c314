#pragma once
// A drop-down list of named colours with swatches, "Custom..." first: that
// entry opens a colour picker and then holds the colour picked there.
#include <QComboBox>
#include <cstdint>
#include <functional>
#include <optional>

namespace mardelle {

// Asks the user for any colour, starting at the one given; none when cancelled.
using CustomColourPicker = std::function<std::optional<int32_t>(int32_t)>;
// The platform's colour dialog.
std::optional<int32_t> PickColourWithDialog(int32_t start);

class WebColorCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit WebColorCombo(bool withExtended, QWidget* parent = nullptr);

  // Selects the entry of that colour; a colour no named entry has becomes
  // the "Custom..." entry's colour.
  void SetColor(int32_t color);
  int32_t Color() const;

  void SetPicker(CustomColourPicker picker) { picker_ = std::move(picker); }
  const CustomColourPicker& Picker() const { return picker_; }
  // The picker opened on the current colour: the entry takes a confirmed
  // colour and answers true.
  bool PickCustom();

 signals:
  // The user chose an entry (a cancelled picker chooses nothing).
  void ColorChosen();

 private:
  void Activated(int index);
  void SetCustom(int32_t color);

  CustomColourPicker picker_ = PickColourWithDialog;
  int last_ = 0;
};

}  // namespace mardelle
