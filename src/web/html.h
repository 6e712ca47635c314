#pragma once
// Escaping for each place a value can land in a page, and a small writer.
#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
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

// A short text of fixed words and numbers put together on the stack, so that
// a style grows the page once rather than at every piece. N holds the longest.
template <size_t N>
class ShortText {
 public:
  ShortText() = default;
  ShortText(const ShortText&) = delete;
  ShortText& operator=(const ShortText&) = delete;
  void Put(std::string_view text) {
    assert(text.size() <= N - size());
    p_ = std::copy(text.begin(), text.end(), p_);
  }
  void Number(int32_t v) {
    assert(size() + 11 <= N);
    p_ = std::to_chars(p_, p_ + 11, v).ptr;  // the longest int32_t
  }
  std::string_view View() const { return std::string_view(buf_, size()); }
  size_t size() const { return static_cast<size_t>(p_ - buf_); }

 private:
  char buf_[N];
  char* p_ = buf_;
};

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
