#pragma once
// The row list of the fields and grid column editors: rows selected as a
// whole, never edited in place, moved by dropping one onto another.
#include <QTreeWidget>
#include <vector>

namespace mardelle {

class DropList : public QTreeWidget {
  Q_OBJECT
 public:
  explicit DropList(QWidget* parent = nullptr);

  // The selected rows' indices in selection order; the lowest of them, -1 when none.
  std::vector<int> SelectedRows() const;
  int FirstSelected() const;
  // Makes the row current and selected, as after a move.
  void SelectRow(int row);

 signals:
  void Dropped(int from, int onto);

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
};

}  // namespace mardelle
