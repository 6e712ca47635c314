#include "designer/painting/text_pictures.h"

#include <QPainter>
#include <algorithm>
#include <limits>

#include "qt_shared/long_text.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

namespace {

// Bounds of what is kept: pictures of very long strings are drawn directly.
constexpr int64_t kLargestPicturePixels = 1 << 20;
constexpr size_t kKeptBytes = size_t{64} << 20;
constexpr size_t kKeptWidths = 1 << 16;

std::string Key(const QString& fontKey, QRgb color, const std::string& text) {
  std::string key = qt::ToStdString(fontKey);
  key.push_back('\0');
  key.append(reinterpret_cast<const char*>(&color), sizeof color);
  key.append(text);
  return key;
}

bool InkOnEdge(const QImage& image, const QRect& r) {
  auto inked = [&](int x, int y) { return qAlpha(image.pixel(x, y)) != 0; };
  for (int x = r.left(); x <= r.right(); ++x)
    if (inked(x, r.top()) || inked(x, r.bottom())) return true;
  for (int y = r.top(); y <= r.bottom(); ++y)
    if (inked(r.left(), y) || inked(r.right(), y)) return true;
  return false;
}

}  // namespace

const TextPicture& TextPictures::Picture(const QFont& font, const QString& fontKey, const QFontMetrics& metrics,
                                         const QColor& color, const std::string& text) {
  static const TextPicture none;
  std::string key = Key(fontKey, color.rgb(), text);
  if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;

  // The line's box from the start point with a margin all round for what
  // glyphs draw past it (italics, overhangs, underline and strike-out).
  int height = metrics.height();
  int margin = height / 2 + 2;
  QRect area(-margin, -margin, Width(fontKey, metrics, text) + 2 * margin, height + 2 * margin);
  if (int64_t{area.width()} * area.height() > kLargestPicturePixels) return none;

  // One scratch picture and painter serve every string: a painter made for
  // each would cost more than the drawing.
  if (scratch_.width() < area.width() || scratch_.height() < area.height()) {
    scratchPainter_.reset();
    scratch_ = QImage(std::max(area.width(), scratch_.width()), std::max(area.height(), scratch_.height()),
                      QImage::Format_ARGB32_Premultiplied);
    scratchPainter_ = std::make_unique<QPainter>(&scratch_);
    scratchPainter_->setRenderHint(QPainter::TextAntialiasing, false);
    scratchFontKey_.clear();
  }
  QPainter& p = *scratchPainter_;
  if (scratchFontKey_ != fontKey) {
    p.setFont(font);
    scratchFontKey_ = fontKey;
  }
  QRect local(QPoint(0, 0), area.size());
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(local, Qt::transparent);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setPen(color);
  p.drawText(QPoint(margin, margin + metrics.ascent()), qt::ToQString(text));
  // Ink on the margin's outer edge may have been cut: such text is drawn
  // directly instead.
  if (InkOnEdge(scratch_, local)) return none;

  TextPicture made{scratch_.copy(local), area.topLeft()};
  size_t bytes = static_cast<size_t>(made.picture.sizeInBytes());
  MakeRoom(bytes);
  bytes_ += bytes;
  return pictures_.emplace(std::move(key), std::move(made)).first->second;
}

int TextPictures::Width(const QString& fontKey, const QFontMetrics& metrics, const std::string& text) {
  // A long text is not kept: its key alone would cost what its width saves.
  if (text.size() > kExactTextBytes)
    return static_cast<int>(std::clamp<int64_t>(TextAdvance(metrics, text), 0, std::numeric_limits<int>::max()));
  std::string key = Key(fontKey, 0, text);
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  if (widths_.size() >= kKeptWidths) widths_.clear();
  int w = metrics.horizontalAdvance(qt::ToQString(text));
  widths_.emplace(std::move(key), w);
  return w;
}

void TextPictures::Clear() {
  pictures_.clear();
  widths_.clear();
  bytes_ = 0;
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
