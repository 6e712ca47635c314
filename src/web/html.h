#pragma once
// Escaping for each place a value can land in a page, and a small writer.
#include <string>
#include <string_view>

namespace mardelle {

std::string HtmlText(std::string_view s);       // element content
void AppendHtmlText(std::string& out, std::string_view s);  // HtmlText(s) added to out
std::string HtmlAttr(std::string_view s);       // a double-quoted attribute value
std::string JsString(std::string_view s);       // a double-quoted JavaScript/JSON string, quotes included
std::string UrlComponent(std::string_view s);   // one URL path segment or query value
std::string CssIdent(std::string_view s);       // a CSS value: only safe characters kept

// The characters HTML text and attributes cannot carry as they are.
constexpr bool NeedsHtmlEscape(char c) {
  return c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' || c == '\0';
}
// Text that reads the same escaped; constants checked with it may go out raw.
constexpr bool IsPlainHtml(std::string_view s) {
  for (char c : s)
    if (NeedsHtmlEscape(c)) return false;
  return true;
}

class HtmlWriter {
 public:
  void Raw(std::string_view s) { out_.append(s); }
  void Text(std::string_view s) { AppendHtmlText(out_, s); }
  // name="value" with the value escaped, preceded by a blank.
  void Attr(std::string_view name, std::string_view value);
  // name="value" for a value escaped already (HtmlAttr) or plain (IsPlainHtml).
  void EscapedAttr(std::string_view name, std::string_view escaped);
  std::string& Str() { return out_; }

 private:
  std::string out_;
};

}  // namespace mardelle
