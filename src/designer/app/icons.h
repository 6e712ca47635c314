#pragma once
// The window's small pictures, drawn in code: page list icons, tool bar
// buttons and the palette's class buttons.
#include <QIcon>
#include <QString>

#include "designer/app/menu_commands.h"

namespace mardelle {

// 16 x 16: a page, or the default page (with a marker).
QIcon PageIcon(bool isDefault);
// 20 x 20 picture of a tool bar command.
QIcon ToolIcon(Command c);
// 22 x 22 picture of a palette button: the arrow for "Select" (code 0), else
// a sketch of the class named hint.
QIcon PaletteIcon(int code, const QString& hint);

}  // namespace mardelle
