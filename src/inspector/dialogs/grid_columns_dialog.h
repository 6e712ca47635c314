#pragma once
// "DBGrid Columns" and "DBGrid Column".
#include <QComboBox>
#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

#include "model/properties/editors/grid_columns_editor.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace mardelle {

class DialogServices;
class DropList;

// A colour list: the named colours, "None", and a last entry for any other
// colour, which a custom choice sets. A cancelled custom choice leaves the
// colour as it was.
class ColourBox : public QComboBox {
  Q_OBJECT
 public:
  // Asks for any colour, starting at the one given; none when cancelled.
  using Picker = std::function<std::optional<int32_t>(int32_t)>;
  explicit ColourBox(QWidget* parent = nullptr);
  int32_t Colour() const;
  void SetColour(int32_t colour);
  void SetPicker(Picker picker) { picker_ = std::move(picker); }

 signals:
  // The user chose a colour (a cancelled custom choice chooses nothing).
  void ColourChosen();

 private:
  void Chosen(int index);
  int32_t custom_ = 0;
  int last_ = 0;
  Picker picker_;
};

class GridColumnDialog : public QDialog {
  Q_OBJECT
 public:
  GridColumnDialog(TMainWebForm* page, WebDBGrid& grid, TIWDBGridColumn* column, DialogServices& services,
                   QWidget* parent = nullptr);
  bool Result() const { return result_; }
  QLineEdit* TitleEdit() const { return title_; }
  ColourBox* TitleColour() const { return titleColour_; }
  QComboBox* DataField() const { return dataField_; }
  QComboBox* LinkField() const { return linkField_; }
  ColourBox* Colour() const { return colour_; }
  QComboBox* AlignmentBox() const { return alignment_; }
  QSpinBox* Width() const { return width_; }

 public slots:
  void Ok();
  void EditTitleFont();
  void EditColumnFont();

 private:
  GridColumnEditor editor_;
  DialogServices& services_;
  ColumnSettings settings_;
  QLineEdit* title_;
  ColourBox *titleColour_, *colour_;
  QLabel *titleFont_, *columnFont_;
  QComboBox *dataField_, *linkField_, *alignment_;
  QSpinBox* width_;
  bool result_ = false;
  bool modified_ = false;
};

class GridColumnsDialog : public QDialog {
  Q_OBJECT
 public:
  GridColumnsDialog(TMainWebForm* page, WebDBGrid& grid, DialogServices& services, QWidget* parent = nullptr);
  bool Changed() const { return editor_.Changed(); }
  DropList* List() const { return list_; }
  QLabel* Status() const { return status_; }

 public slots:
  void Add();
  void SelectAndAdd();
  void Delete();
  void Edit();
  void MoveUp();
  void MoveDown();
  void Drop(int from, int onto);

 private:
  void Fill();
  // After a move: the list again, with the moved row selected.
  void ShowMoved(int row);

  TMainWebForm* page_;
  GridColumnsEditor editor_;
  DialogServices& services_;
  DropList* list_;
  QLabel* status_;
};

}  // namespace mardelle
