#include "designer/painting/text_pictures.h"

#include <QPainter>

namespace mardelle {

namespace {

// Bounds of what is kept: pictures of very long strings are drawn directly.
constexpr int64_t kLargestPicturePixels = 1 << 20;
constexpr size_t kKeptBytes = size_t{64} << 20;
constexpr size_t kKeptWidths = 1 << 16;

std::string Key(const QString& fontKey, QRgb color, const std::string& text) {
  std::string key = fontKey.toStdString();
  key.push_back('\0');
  key.append(reinterpret_cast<const char*>(&color), sizeof color);
  key.append(text);
  return key;
}

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

const TextPicture& TextPictures::Picture(const QFont& font, const QString& fontKey, const QFontMetrics& metrics,
                                         const QColor& color, const std::string& text) {
  static const TextPicture none;
  std::string key = Key(fontKey, color.rgb(), text);
  if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;

  QString s = ToQString(text);
  // The line's box from the start point, grown by the glyphs' ink where it
  // reaches past it (italics, overhangs) and a margin for underline and
  // strike-out.
  int ascent = metrics.ascent();
  QRect box(0, 0, metrics.horizontalAdvance(s), metrics.height());
  QRect ink = metrics.boundingRect(s).translated(0, ascent);
  QRect area = box.united(ink).adjusted(-2, -2, 2, 2);
  if (int64_t{area.width()} * area.height() > kLargestPicturePixels) return none;

  TextPicture made;
  made.picture = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
  made.picture.fill(Qt::transparent);
  made.offset = area.topLeft();
  {
    QPainter p(&made.picture);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QPoint(-area.left(), ascent - area.top()), s);
  }
  size_t bytes = static_cast<size_t>(made.picture.sizeInBytes());
  MakeRoom(bytes);
  bytes_ += bytes;
  return pictures_.emplace(std::move(key), std::move(made)).first->second;
}

int TextPictures::Width(const QString& fontKey, const QFontMetrics& metrics, const std::string& text) {
  std::string key = Key(fontKey, 0, text);
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  if (widths_.size() >= kKeptWidths) widths_.clear();
  int w = metrics.horizontalAdvance(ToQString(text));
  widths_.emplace(std::move(key), w);
  return w;
}

void TextPictures::MakeRoom(size_t bytes) {
  // Starting over is simple and rare: only a page with a great deal of
  // different text reaches the bound.
  if (bytes_ + bytes <= kKeptBytes) return;
  pictures_.clear();
  bytes_ = 0;
}

TextPictures& ThreadTextPictures() {
  thread_local TextPictures pictures;
  return pictures;
}

}  // namespace mardelle
