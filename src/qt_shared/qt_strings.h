#pragma once
// UTF-8 std::string <-> QString. Both directions go by length, so a NUL
// byte inside the text is kept rather than ending it.
#include <QString>
#include <string>
#include <string_view>

namespace mardelle::qt {

QString ToQString(std::string_view s);
std::string ToStdString(const QString& s);

}  // namespace mardelle::qt
