#include "designer/app/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include "designer/painting/surface_pictures.h"

namespace mardelle {

namespace {
QPixmap Blank(int size) {
  QPixmap p(size, size);
  p.fill(Qt::transparent);
  return p;
}

void DrawSheet(QPainter& g, int x, int y, int w, int h) {
  const int fold = w / 3;
  QPolygon sheet;
  sheet << QPoint(x, y) << QPoint(x + w - fold, y) << QPoint(x + w, y + fold) << QPoint(x + w, y + h)
        << QPoint(x, y + h);
  g.setPen(QColor(64, 64, 64));
  g.setBrush(Qt::white);
  g.drawPolygon(sheet);
  g.drawLine(x + w - fold, y, x + w - fold, y + fold);
  g.drawLine(x + w - fold, y + fold, x + w, y + fold);
}
}  // namespace

QIcon PageIcon(bool isDefault) {
  QPixmap pix = Blank(16);
  QPainter g(&pix);
  DrawSheet(g, 2, 0, 11, 15);
  g.setPen(QColor(128, 128, 128));
  for (int y = 6; y <= 12; y += 3) g.drawLine(4, y, 10, y);
  if (isDefault) {
    // A green tick: the page every session starts on.
    g.setPen(QPen(QColor(0, 140, 0), 2));
    g.drawLine(6, 10, 9, 13);
    g.drawLine(9, 13, 15, 5);
  }
  return QIcon(pix);
}

QIcon ToolIcon(Command c) {
  QPixmap pix = Blank(20);
  QPainter g(&pix);
  switch (c) {
    case Command::NewPage:
      DrawSheet(g, 4, 1, 12, 17);
      g.setPen(QColor(0, 100, 200));
      g.drawLine(7, 11, 13, 11);
      g.drawLine(10, 8, 10, 14);
      break;
    case Command::Wizard:
      g.setPen(QPen(QColor(80, 50, 20), 2));
      g.drawLine(3, 17, 13, 7);
      g.setPen(QColor(220, 160, 0));
      g.drawLine(15, 1, 15, 9);
      g.drawLine(11, 5, 19, 5);
      g.drawLine(12, 2, 18, 8);
      g.drawLine(12, 8, 18, 2);
      break;
    case Command::SavePage:
      g.setPen(QColor(40, 40, 40));
      g.setBrush(QColor(40, 70, 160));
      g.drawRect(2, 2, 15, 15);
      g.setBrush(Qt::white);
      g.drawRect(5, 2, 9, 6);
      g.setBrush(QColor(200, 200, 200));
      g.drawRect(5, 11, 9, 6);
      break;
    case Command::Preview:
    case Command::PreviewOther: {
      g.setRenderHint(QPainter::Antialiasing);
      g.setPen(QColor(0, 80, 160));
      g.setBrush(QColor(150, 200, 255));
      g.drawEllipse(2, 2, 15, 15);
      g.drawLine(2, 10, 17, 10);
      g.drawEllipse(6, 2, 7, 15);
      if (c == Command::PreviewOther) {
        g.setBrush(QColor(230, 230, 230));
        g.setPen(QColor(60, 60, 60));
        g.drawRect(11, 11, 8, 8);
      }
      break;
    }
    case Command::Copy:
      DrawSheet(g, 2, 1, 10, 12);
      DrawSheet(g, 8, 6, 10, 13);
      break;
    case Command::Paste:
      g.setPen(QColor(80, 50, 20));
      g.setBrush(QColor(190, 140, 70));
      g.drawRect(2, 3, 13, 15);
      g.setBrush(QColor(120, 120, 120));
      g.drawRect(5, 1, 7, 4);
      DrawSheet(g, 9, 8, 10, 11);
      break;
    default:
      break;
  }
  return QIcon(pix);
}

QIcon PaletteIcon(int code, const QString& hint) {
  QPixmap pix = Blank(22);
  QPainter g(&pix);
  if (code == 0) {
    // The arrow of the selection tool.
    QPolygon arrow;
    arrow << QPoint(6, 2) << QPoint(6, 18) << QPoint(10, 14) << QPoint(13, 20) << QPoint(15, 19)
          << QPoint(12, 13) << QPoint(17, 13);
    g.setPen(Qt::black);
    g.setBrush(Qt::white);
    g.drawPolygon(arrow);
    return QIcon(pix);
  }
  // The objects the surface shows as icons look the same on their buttons.
  const std::pair<int, IconPicture> surfaceIcons[] = {
      {22, IconPicture::Timer}, {38, IconPicture::Connection}, {39, IconPicture::Table}, {40, IconPicture::Query}};
  for (const auto& [iconCode, picture] : surfaceIcons) {
    if (code == iconCode)
      return QIcon(QPixmap::fromImage(
          IconPictureOf(picture, true).scaled(22, 22, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  }
  const bool data = hint.startsWith("DB") || hint == "Table" || hint == "Query";
  QString name = hint.startsWith("DB") && hint != "DBConnection" ? hint.mid(2) : hint;
  // Two letters from the name's capitals ("ComboBox" -> "CB"), or its first two.
  QString letters;
  for (QChar ch : name)
    if (ch.isUpper() && letters.size() < 2) letters += ch;
  if (letters.size() < 2) letters = name.left(2);
  g.setPen(QColor(96, 96, 96));
  g.setBrush(data ? QColor(255, 246, 214) : QColor(236, 242, 255));
  g.drawRect(1, 1, 19, 19);
  QFont f;
  f.setPixelSize(10);
  f.setBold(true);
  g.setFont(f);
  g.setPen(data ? QColor(150, 80, 0) : QColor(0, 60, 150));
  g.drawText(QRect(1, 1, 20, data ? 14 : 20), Qt::AlignCenter, letters);
  if (data) {
    // A small drum: the object works on a data set.
    g.setPen(QColor(150, 80, 0));
    g.setBrush(QColor(255, 200, 80));
    g.drawRect(7, 15, 8, 4);
    g.drawEllipse(7, 13, 8, 3);
  }
  return QIcon(pix);
}

}  // namespace mardelle
