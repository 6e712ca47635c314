#pragma once
// Text as pictures kept from one repaint to the next. Laying out and
// rasterising a string costs far more than copying its pixels, and a repaint
// draws the same strings in the same fonts again and again (every drag step
// repaints the whole surface). Without antialiasing a pixel of text is either
// its colour or untouched, so a kept picture copies to exactly the pixels
// the text itself would have drawn.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace mardelle {

struct TextPicture {
  QImage picture;  // transparent where the text leaves pixels untouched
  QPoint offset;   // of its top left corner from the text's start point
};

class TextPictures {
 public:
  // The picture of text in font and colour; a null picture for text too
  // large to keep, which the caller draws itself.
  const TextPicture& Picture(const QFont& font, const QString& fontKey, const QFontMetrics& metrics,
                             const QColor& color, const std::string& text);
  // The text's advance width in the font.
  int Width(const QString& fontKey, const QFontMetrics& metrics, const std::string& text);
  // Forgets everything kept (the next repaint draws its text anew).
  void Clear();

 private:
  void MakeRoom(size_t bytes);

  QImage scratch_;
  std::unique_ptr<QPainter> scratchPainter_;
  QString scratchFontKey_;
  std::unordered_map<std::string, TextPicture> pictures_;
  std::unordered_map<std::string, int> widths_;
  size_t bytes_ = 0;
};

// The pictures of the calling thread (only the main thread paints).
TextPictures& ThreadTextPictures();

}  // namespace mardelle
