#include "designer/editing/system_object_clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace mardelle {

std::optional<std::string> SystemObjectClipboard::Block() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasFormat(kObjectsMimeType)) return std::nullopt;
  QByteArray bytes = data->data(kObjectsMimeType);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void SystemObjectClipboard::SetBlock(std::string block) {
  auto* data = new QMimeData;
  data->setData(kObjectsMimeType, QByteArray(block.data(), static_cast<qsizetype>(block.size())));
  QGuiApplication::clipboard()->setMimeData(data);  // the clipboard owns it now
}

}  // namespace mardelle
