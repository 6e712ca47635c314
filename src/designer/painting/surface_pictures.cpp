#include "designer/painting/surface_pictures.h"

#include <QPainter>
#include <QPolygon>
#include <array>
#include <initializer_list>

#include "qt_shared/qt_colors.h"

namespace mardelle {

namespace {

const QColor kFace = SystemSurfaceColor(clBtnFace);
const QColor kRed{255, 0, 0};
const QColor kNavy{0, 0, 128};

QImage Blank(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

void Px(QPainter& p, int x, int y, int w, int h, const QColor& c) { p.fillRect(QRect(x, y, w, h), c); }

// A raised button face filling the whole picture.
void RaisedFace(QPainter& p, int w, int h) {
  Px(p, 0, 0, w, h, kFace);
  Px(p, 0, 0, w - 1, 1, kWhite);
  Px(p, 0, 0, 1, h - 1, kWhite);
  Px(p, 0, h - 1, w, 1, kBlack);
  Px(p, w - 1, 0, 1, h, kBlack);
  Px(p, 1, h - 2, w - 2, 1, kGray);
  Px(p, w - 2, 1, 1, h - 2, kGray);
}

// A solid triangle of rows centred on cx, widest at row y.
void Triangle(QPainter& p, int cx, int y, int halfWidth, bool down) {
  for (int i = 0; i <= halfWidth; ++i) {
    int half = halfWidth - i;
    Px(p, cx - half, down ? y + i : y - i, 2 * half + 1, 1, kBlack);
  }
}

QImage DropButton() {
  QImage img = Blank(17, 20);
  QPainter p(&img);
  RaisedFace(p, 17, 20);
  Triangle(p, 8, 8, 3, true);
  return img;
}

QImage BrowseButton() {
  QImage img = Blank(23, 20);
  QPainter p(&img);
  RaisedFace(p, 23, 20);
  for (int x : {7, 11, 15}) Px(p, x, 12, 2, 2, kBlack);
  return img;
}

QImage ScrollButton(bool up) {
  QImage img = Blank(16, 16);
  QPainter p(&img);
  RaisedFace(p, 16, 16);
  if (up)
    Triangle(p, 7, 9, 3, false);
  else
    Triangle(p, 7, 6, 3, true);
  return img;
}

// A sunken 13 x 13 box with a white inside.
QImage CheckBox(bool ticked) {
  QImage img = Blank(16, 16);
  QPainter p(&img);
  Px(p, 1, 1, 13, 13, kWhite);
  Px(p, 1, 1, 12, 1, kGray);
  Px(p, 1, 1, 1, 12, kGray);
  Px(p, 2, 2, 10, 1, kBlack);
  Px(p, 2, 2, 1, 10, kBlack);
  Px(p, 2, 12, 11, 1, kSilver);
  Px(p, 12, 2, 1, 11, kSilver);
  if (ticked) {
    // A tick, three pixels thick: down from (4,7) to (6,9), then up to (10,5).
    for (int i = 0; i < 3; ++i) Px(p, 4 + i, 6 + i, 1, 3, kBlack);
    for (int i = 0; i < 4; ++i) Px(p, 7 + i, 7 - i, 1, 3, kBlack);
  }
  return img;
}

QImage Radio(bool selected) {
  QImage img = Blank(16, 16);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(kWhite);
  p.drawEllipse(QRect(1, 1, 12, 12));
  // Sunken edge: dark above left, light below right.
  p.setBrush(Qt::NoBrush);
  p.setPen(kGray);
  p.drawArc(QRect(1, 1, 11, 11), 45 * 16, 180 * 16);
  p.setPen(kSilver);
  p.drawArc(QRect(1, 1, 11, 11), 225 * 16, 180 * 16);
  if (selected) {
    Px(p, 5, 5, 4, 4, kBlack);
    Px(p, 6, 4, 2, 6, kBlack);
    Px(p, 4, 6, 6, 2, kBlack);
  }
  return img;
}

// Letters of a tiny 3 x 5 block font, row by row, for the icons' labels.
void Letter(QPainter& p, char c, int x, int y) {
  static const std::array<std::pair<char, std::array<const char*, 5>>, 4> glyphs{{
      {'D', {"XX.", "X.X", "X.X", "X.X", "XX."}},
      {'B', {"XX.", "X.X", "XX.", "X.X", "XX."}},
      {'S', {".XX", "X..", ".X.", "..X", "XX."}},
      {'Q', {".X.", "X.X", "X.X", "XX.", ".XX"}},
  }};
  static const std::array<const char*, 5> l{"X..", "X..", "X..", "X..", "XXX"};
  const std::array<const char*, 5>* rows = &l;
  for (auto& g : glyphs)
    if (g.first == c) rows = &g.second;
  for (int r = 0; r < 5; ++r)
    for (int col = 0; col < 3; ++col)
      if ((*rows)[r][col] == 'X') Px(p, x + col, y + r, 1, 1, kBlack);
}

QImage Stopwatch() {
  QImage img = Blank(28, 28);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  Px(p, 12, 1, 4, 3, kGray);   // crown
  Px(p, 13, 4, 2, 2, kBlack);  // stem
  p.setPen(kBlack);
  p.setBrush(kWhite);
  p.drawEllipse(QRect(3, 5, 21, 21));
  Px(p, 13, 9, 2, 7, kBlack);   // minute hand
  Px(p, 14, 15, 6, 2, kBlack);  // second hand
  for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{13, 7}, {13, 23}, {5, 15}, {21, 15}})
    Px(p, x, y, 2, 1, kGray);  // marks at 12, 6, 9 and 3 o'clock
  return img;
}

QImage Connection(const QColor& sign) {
  QImage img = Blank(28, 28);
  QPainter p(&img);
  // The sign with "DB".
  Px(p, 4, 1, 20, 11, kBlack);
  Px(p, 5, 2, 18, 9, sign);
  Letter(p, 'D', 9, 4);
  Letter(p, 'B', 15, 4);
  // The cable and plug below it.
  Px(p, 13, 12, 2, 5, kBlack);
  Px(p, 10, 16, 8, 3, kGray);
  Px(p, 11, 15, 1, 1, kBlack);
  Px(p, 16, 15, 1, 1, kBlack);
  // The computer: a monitor with its screen, on a foot.
  Px(p, 6, 19, 16, 7, kBlack);
  Px(p, 7, 20, 14, 5, kNavy);
  Px(p, 11, 26, 6, 2, kGray);
  return img;
}

// A window with a title bar, its inside filled, holding the grid of a table.
void TableWindow(QPainter& p, const QColor& fill) {
  Px(p, 1, 3, 26, 22, kBlack);
  Px(p, 2, 4, 24, 3, kNavy);
  Px(p, 2, 7, 24, 17, fill);
  for (int y = 11; y < 24; y += 4) Px(p, 2, y, 24, 1, kGray);
  for (int x = 9; x < 26; x += 8) Px(p, x, 7, 1, 17, kGray);
}

QImage Table(const QColor& fill) {
  QImage img = Blank(28, 28);
  QPainter p(&img);
  TableWindow(p, fill);
  return img;
}

QImage Query(const QColor& fill) {
  QImage img = Blank(28, 28);
  QPainter p(&img);
  TableWindow(p, fill);
  // "SQL" on a band across the lower rows, and a question mark above it.
  Px(p, 3, 17, 15, 7, fill);
  Letter(p, 'S', 4, 18);
  Letter(p, 'Q', 9, 18);
  Letter(p, 'L', 14, 18);
  Px(p, 19, 8, 7, 16, fill);
  Px(p, 20, 9, 5, 2, kBlack);
  Px(p, 23, 11, 2, 3, kBlack);
  Px(p, 21, 14, 3, 2, kBlack);
  Px(p, 21, 16, 2, 3, kBlack);
  Px(p, 21, 20, 2, 2, kBlack);
  return img;
}

struct Pictures {
  QImage dropButton = DropButton();
  QImage browseButton = BrowseButton();
  std::array<QImage, 6> small{ScrollButton(true), ScrollButton(false), CheckBox(true),
                              CheckBox(false),    Radio(true),         Radio(false)};
  std::array<QImage, 4> active{Stopwatch(), Connection(kWhite), Table(kWhite), Query(kWhite)};
  std::array<QImage, 4> inactive{Stopwatch(), Connection(kRed), Table(kRed), Query(kRed)};
};

const Pictures& All() {
  static const Pictures pictures;
  return pictures;
}

}  // namespace

const QImage& DropButtonPicture() { return All().dropButton; }
const QImage& BrowseButtonPicture() { return All().browseButton; }
const QImage& SmallPictureOf(SmallPicture which) { return All().small.at(static_cast<size_t>(which)); }
const QImage& IconPictureOf(IconPicture which, bool active) {
  return (active ? All().active : All().inactive).at(static_cast<size_t>(which));
}

}  // namespace mardelle
