#pragma once
// The editor over the current row's value cell: a line to type into (or a
// read-only one), a drop-down button when the row has a pick list and an
// edit button for the kinds that open a dialog. It only reports what the
// user does; the window decides what is committed.
//
// Typing replaces the value shown, as in a key/value grid: the editor opens
// with its whole text selected, and the first click into it, or coming back
// to it, selects it again; a further click places the caret. A row of
// choices takes a typed choice, or its first letters, from its list; a row
// edited in a dialog opens the dialog at a typed key. No key typed on a cell
// ever goes on to the grid.
#include <QStringList>
#include <QWidget>
#include <functional>

class QKeyEvent;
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
    // The line takes only the choices of the pick list.
    bool choices = false;
  };
  // pickList is asked each time the list drops down.
  CellEditor(const Style& style, std::function<QStringList()> pickList, QWidget* parent = nullptr);

  QString Text() const;
  // Shows text without reporting it as the user's; a new text is selected
  // whole, so that typing replaces it.
  void SetText(const QString& text);
  // A key typed on the cell, wherever it arrived; true when it was the cell's.
  bool TakeKey(QKeyEvent* key);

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
  // A key typed on a row edited in a dialog: the dialog is to open, and
  // the key go on to it.
  void TypedForDialog(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DropDown();
  // Replaces the text with the first choice that begins with the letters
  // typed so far and the key (or with the key alone), case ignored.
  void TypeChoice(const QString& key);
  bool LineEvent(QEvent* event);

  Style style_;
  // The value shown is not the user's yet: the next click selects it whole.
  bool fresh_ = true;
  // A click that selected the text: its moves and release place no caret.
  bool clickTaken_ = false;
  QLineEdit* line_ = nullptr;
  QToolButton* drop_ = nullptr;
  QToolButton* dots_ = nullptr;
  std::function<QStringList()> pickList_;
};

}  // namespace mardelle
