#include "designer/app/url_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace mardelle::designer {

bool DesktopUrlOpener::OpenAddress(const std::string& url) {
  QUrl u(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
  const QString scheme = u.scheme().toLower();
  if (!u.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto")) return false;
  return QDesktopServices::openUrl(u);
}

bool DesktopUrlOpener::OpenLocalFile(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()))));
}

}  // namespace mardelle::designer
