#pragma once
// Layouts the database objects' dialogs share.
#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QToolBar;
class QWidget;

namespace mardelle {

// Lays out content with a column of the default button and "Cancel" at its
// right; "Cancel" rejects the dialog. Returns the default button, for the
// caller's own check.
QPushButton* PlaceBesideOkCancel(QDialog& dialog, QWidget* content, const QString& okText = "OK");

// Lays out a list editor: its tool bar, its list and a status bar below.
// Returns the status bar's label.
QLabel* PlaceListEditor(QDialog& dialog, QToolBar* bar, QWidget* list);

}  // namespace mardelle
