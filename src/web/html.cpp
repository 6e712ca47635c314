#include "web/html.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace mardelle {

namespace {

constexpr std::array<bool, 256> kNeedsEscape = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = NeedsHtmlEscape(static_cast<char>(c));
  return t;
}();

// Whether any of the eight characters from p needs escaping.
bool BlockNeedsEscape(const char* p) {
  bool any = false;
  for (int k = 0; k < 8; ++k) any |= kNeedsEscape[static_cast<unsigned char>(p[k])];
  return any;
}

}  // namespace

void AppendHtmlText(std::string& o, std::string_view s) {
  // Runs of plain characters go in with one append; this sits under every
  // attribute and text of every rendered page. Most of it is plain, so it is
  // read eight characters at a time, and only a block with something to
  // escape is looked at character by character.
  size_t plain = 0, i = 0;
  while (i < s.size()) {
    const size_t blockEnd = std::min(i + 8, s.size());
    if (blockEnd - i == 8 && !BlockNeedsEscape(s.data() + i)) {
      i = blockEnd;
      continue;
    }
    for (; i < blockEnd; ++i) {
      if (!kNeedsEscape[static_cast<unsigned char>(s[i])]) continue;
      std::string_view entity;
      switch (s[i]) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\'': entity = "&#39;"; break;
        default: break;  // NUL is dropped
      }
      o.append(s.data() + plain, i - plain);
      o.append(entity);
      plain = i + 1;
    }
  }
  o.append(s.data() + plain, s.size() - plain);
}

std::string HtmlText(std::string_view s) {
  std::string o;
  o.reserve(s.size());
  AppendHtmlText(o, s);
  return o;
}

std::string HtmlAttr(std::string_view s) { return HtmlText(s); }

std::string JsString(std::string_view s) {
  std::string o = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': o += "\\\""; break;
      case '\\': o += "\\\\"; break;
      case '\n': o += "\\n"; break;
      case '\r': o += "\\r"; break;
      case '\t': o += "\\t"; break;
      // Keep "</script>", "<!--" and entity-like text from ending or bending the script.
      case '<': o += "\\u003c"; break;
      case '>': o += "\\u003e"; break;
      case '&': o += "\\u0026"; break;
      case '\'': o += "\\u0027"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          o += buf;
        } else {
          o += static_cast<char>(c);
        }
    }
  }
  o += '"';
  return o;
}

std::string UrlComponent(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string o;
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      o += static_cast<char>(c);
    } else {
      o += '%';
      o += hex[c >> 4];
      o += hex[c & 15];
    }
  }
  return o;
}

std::string CssIdent(std::string_view s) {
  std::string o;
  for (unsigned char c : s)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == ' ' || c == ',' || c == '.' || c == '#' || c >= 0x80)
      o += static_cast<char>(c);
  return o;
}

void HtmlWriter::Attr(std::string_view name, std::string_view value) {
  out_ += ' ';
  out_.append(name);
  out_ += "=\"";
  AppendHtmlText(out_, value);
  out_ += '"';
}

void HtmlWriter::EscapedAttr(std::string_view name, std::string_view escaped) {
  out_ += ' ';
  out_.append(name);
  out_ += "=\"";
  out_.append(escaped);
  out_ += '"';
}

}  // namespace mardelle
