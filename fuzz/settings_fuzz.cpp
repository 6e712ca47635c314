// The settings file reader and the small parsers of request text: line
// splitting, key lookup, the server settings, numbers and booleans, url-encoded
// pairs and cookie headers, each checked against what its contract promises.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/convert.h"
#include "core/settings_file.h"
#include "core/text_lines.h"
#include "runtime/runtime_context.h"
#include "runtime/server_controller.h"
#include "web/request.h"

using namespace mardelle;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "settings_fuzz: %s\n", what);
  std::abort();
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void CheckLines(std::string_view text, const std::vector<std::string>& lines) {
  size_t chars = 0;
  for (const auto& l : lines) {
    if (l.find_first_of("\r\n") != std::string::npos) Fail("a line holds a line end");
    chars += l.size();
  }
  size_t ends = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++ends;
  if (chars + ends > text.size()) Fail("lines longer than their text");
  if (SplitLines(JoinLinesCrLf(lines)) != lines) Fail("lines do not survive a round trip");
}

void CheckLookup(const std::vector<std::string>& lines, const std::string& key) {
  std::string expected;
  for (const auto& l : lines) {
    size_t eq = l.find('=');
    if (eq != std::string::npos && Upper(l.substr(0, eq)) == Upper(key)) {
      expected = l.substr(eq + 1);
      break;
    }
  }
  if (LookupSetting(lines, key) != expected) Fail("LookupSetting disagrees with its contract");
}

void CheckInt(const std::string& text) {
  int32_t n = 12345;
  if (!TryParseInt(text, n)) {
    if (n != 12345) Fail("a refused number changed its output");
    return;
  }
  // Plain decimal text must agree with the C library.
  size_t i = text.find_first_not_of(' ');
  std::string rest = text.substr(i);
  size_t digits = rest[0] == '+' || rest[0] == '-' ? 1 : 0;
  if (rest.find_first_not_of("0123456789", digits) == std::string::npos) {
    if (std::strtoll(rest.c_str(), nullptr, 10) != n) Fail("TryParseInt disagrees with strtoll");
  }
  int32_t again;
  if (!TryParseInt(std::to_string(n), again) || again != n) Fail("a number does not survive a round trip");
}

void CheckBool(const std::string& text) {
  bool b = false;
  bool ok = TryParseBool(text, b);
  std::string u = Upper(text);
  if (ok != (u == "TRUE" || u == "FALSE") || (ok && b != (u == "TRUE"))) Fail("TryParseBool disagrees");
}

void CheckSettings(const std::vector<std::string>& lines) {
  // Only the lines are applied: the context's folders are never read.
  static const RuntimeContext context(HostMode::Standalone, ProgramFolders("/nonexistent/mardelle-fuzz"));
  TIWServerController c(context);
  ApplyServerSettings(c, lines);
  if (c.Port < 0 || c.Port > 65535 || c.SSLPort < 0 || c.SSLPort > 65535) Fail("a port out of range");
  if (c.SessionTimeout <= 0) Fail("a session timeout of no minutes");
  if (c.ExecCmd.empty() || c.AppName.empty()) Fail("an emptied setting");
  int32_t port;
  std::string portText = LookupSetting(lines, "Port");
  if (TryParseInt(portText, port) && port >= 0 && port <= 65535 && c.Port != port) Fail("the port was not applied");
  // Applying the same lines twice changes nothing more.
  TIWServerController d = c;
  ApplyServerSettings(d, lines);
  if (d.Port != c.Port || d.ExecCmd != c.ExecCmd || d.SessionTrackingMethod != c.SessionTrackingMethod ||
      d.SessionTimeout != c.SessionTimeout || d.RestrictIPs != c.RestrictIPs)
    Fail("settings applied twice differ");
}

std::string Encode(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

void CheckUrlEncoded(std::string_view text) {
  FormValues values;
  ParseUrlEncoded(text, values);
  size_t pairs = 1;
  for (char c : text) pairs += c == '&';
  if (values.size() > pairs) Fail("more values than pairs");
  // Encoded again, every pair reads back the same.
  std::string again;
  for (const auto& [k, v] : values) again += Encode(k) + "=" + Encode(v) + "&";
  FormValues back;
  ParseUrlEncoded(again, back);
  if (back != values) Fail("url-encoded pairs do not survive a round trip");
}

void CheckCookie(std::string_view header, std::string_view name) {
  std::string value = CookieValue(header, name);
  if (!value.empty() && std::string_view(header).find(std::string(name) + "=" + value) == std::string_view::npos)
    Fail("a cookie value that is not in the header");
  if (value.find(';') != std::string::npos) Fail("a cookie value across a separator");
  // A cookie of our own, set last, is found when no earlier one has the name.
  if (name.empty() || name.find_first_of("=; ") != std::string_view::npos) return;
  std::string ours = "v" + std::to_string(header.size());
  std::string h = std::string(header) + "; " + std::string(name) + "=" + ours;
  if (value.empty() && CookieValue(header, name).empty() && header.find(name) == std::string_view::npos &&
      CookieValue(h, name) != ours)
    Fail("a cookie set last was not found");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines = SplitLines(text);
  CheckLines(text, lines);
  CheckSettings(lines);

  static const char* const kKeys[] = {"Port", "SessionTimeout", "ExecCmd", "PagesDir", "", "port"};
  for (const char* key : kKeys) CheckLookup(lines, key);
  for (const auto& line : lines) {
    size_t eq = line.find('=');
    if (eq != std::string::npos) CheckLookup(lines, line.substr(0, eq));
    std::string value = eq == std::string::npos ? line : line.substr(eq + 1);
    CheckInt(value);
    CheckBool(value);
  }

  // The first line names a cookie; the whole text is a query, a body and a header.
  CheckUrlEncoded(text);
  CheckCookie(text, lines.empty() ? std::string_view("MardSession") : std::string_view(lines[0]).substr(0, 16));
  return 0;
}
