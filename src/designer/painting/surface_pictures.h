#pragma once
// The pictures the surface draws objects with, drawn in code once.
#include <QImage>

namespace mardelle {

// The small 16 x 16 pictures, by index.
enum class SmallPicture { ScrollUp, ScrollDown, CheckBoxTicked, CheckBoxEmpty, RadioSelected, RadioUnselected };
// The 28 x 28 icons of the objects without a visible form, by index.
enum class IconPicture { Timer, Connection, Table, Query };

// A raised button face with a downward triangle (17 x 20): a combo box's drop button.
const QImage& DropButtonPicture();
// A button face with three dots (23 x 20): a file box's browse button.
const QImage& BrowseButtonPicture();
const QImage& SmallPictureOf(SmallPicture which);
// active: the sign and the table windows white; otherwise filled red.
const QImage& IconPictureOf(IconPicture which, bool active);

}  // namespace mardelle
