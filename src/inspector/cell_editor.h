#pragma once
// The editor over the current row's value cell: a line to type into (or a
// read-only one), a drop-down button when the row has a pick list and an
// edit button for the kinds that open a dialog. It only reports what the
// user does; the window decides what is committed.
#include <QStringList>
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace mardelle {

class CellEditor : public QWidget {
  Q_OBJECT
 public:
  struct Style {
    bool readOnly = false;
    bool dropDown = false;
    bool editButton = false;
    // The edit button alone, the cell's own drawing left to show.
    bool buttonOnly = false;
  };
  // pickList is asked each time the list drops down.
  CellEditor(const Style& style, std::function<QStringList()> pickList, QWidget* parent = nullptr);

  QString Text() const;
  // Shows text without reporting it as the user's.
  void SetText(const QString& text);

  QLineEdit* Line() const { return line_; }
  QToolButton* DropButton() const { return drop_; }
  QToolButton* EditButton() const { return dots_; }

  // The pick from the drop-down list, as the user would make it.
  void Pick(const QString& text);

 signals:
  // The user typed or picked: the cell's text changed.
  void Edited(const QString& text);
  void EditButtonClicked();
  // Enter: the cell is done.
  void Committed();
  // Up or Down: another row.
  void Moved(int delta);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DropDown();

  QLineEdit* line_ = nullptr;
  QToolButton* drop_ = nullptr;
  QToolButton* dots_ = nullptr;
  std::function<QStringList()> pickList_;
};

}  // namespace mardelle
