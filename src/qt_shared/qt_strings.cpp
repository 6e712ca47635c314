#include "qt_shared/qt_strings.h"

#include <QByteArray>

namespace mardelle::qt {

QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string ToStdString(const QString& s) {
  const QByteArray b = s.toUtf8();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

}  // namespace mardelle::qt
