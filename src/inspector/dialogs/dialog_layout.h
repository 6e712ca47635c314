#pragma once
// Layouts the database objects' dialogs share.
#include <QString>
#include <QStyle>

class QAction;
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

// A list editor's tool button: an icon whose hint is also its tool tip and
// its object name (which scripts find it by).
QAction* AddToolAction(QToolBar& bar, const char* hint, QStyle::StandardPixmap icon);

}  // namespace mardelle
