#include "data/filter.h"

#include "core/component.h"
#include "data/data_error.h"

namespace mardelle {

namespace {

enum class Tok { Name, String, Number, Op, LParen, RParen, And, Or, Not, End };

struct Token {
  Tok kind;
  std::string text;
};

class FilterParser {
 public:
  FilterParser(const std::string& filter, const std::function<std::string(const std::string&)>& resolve,
               const std::function<std::string(int)>& placeholder, int firstParam)
      : filter_(filter), resolve_(resolve), placeholder_(placeholder), next_(firstParam) {
    Tokenize();
  }

  FilterSql Parse() {
    FilterSql out;
    out.sql = Or();
    if (tokens_[pos_].kind != Tok::End) Fail("unexpected \"" + tokens_[pos_].text + "\"");
    out.params = std::move(params_);
    return out;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw DataError("The filter \"" + filter_ + "\" is not valid: " + why + ".");
  }

  void Tokenize() {
    const std::string& s = filter_;
    size_t i = 0;
    while (i < s.size()) {
      char c = s[i];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++i;
      } else if (c == '\'' || c == '"') {
        std::string v;
        size_t j = i + 1;
        bool closed = false;
        while (j < s.size()) {
          if (s[j] == c) {
            if (j + 1 < s.size() && s[j + 1] == c) {
              v += c;
              j += 2;
              continue;
            }
            closed = true;
            break;
          }
          v += s[j++];
        }
        if (!closed) Fail("a quoted string is not closed");
        tokens_.push_back({Tok::String, v});
        i = j + 1;
      } else if (c == '[') {
        size_t j = s.find(']', i);
        if (j == std::string::npos) Fail("a bracketed field name is not closed");
        tokens_.push_back({Tok::Name, s.substr(i + 1, j - i - 1)});
        i = j + 1;
      } else if ((c >= '0' && c <= '9') || c == '.' ||
                 ((c == '-' || c == '+') && i + 1 < s.size() && ((s[i + 1] >= '0' && s[i + 1] <= '9') || s[i + 1] == '.'))) {
        size_t j = i + 1;
        while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '.' || s[j] == 'e' || s[j] == 'E' ||
                                ((s[j] == '-' || s[j] == '+') && (s[j - 1] == 'e' || s[j - 1] == 'E'))))
          ++j;
        tokens_.push_back({Tok::Number, s.substr(i, j - i)});
        i = j;
      } else if (c == '(') {
        tokens_.push_back({Tok::LParen, "("});
        ++i;
      } else if (c == ')') {
        tokens_.push_back({Tok::RParen, ")"});
        ++i;
      } else if (c == '=' || c == '<' || c == '>') {
        std::string op(1, c);
        if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) op += s[i + 1];
        if (op == "=>" || op == "==") Fail("unknown operator \"" + op + "\"");
        tokens_.push_back({Tok::Op, op});
        i += op.size();
      } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c & 0x80)) {
        size_t j = i + 1;
        while (j < s.size() && ((s[j] >= 'A' && s[j] <= 'Z') || (s[j] >= 'a' && s[j] <= 'z') || s[j] == '_' ||
                                (s[j] >= '0' && s[j] <= '9') || (s[j] & 0x80)))
          ++j;
        std::string w = s.substr(i, j - i);
        Tok k = SameTextNoCase(w, "AND") ? Tok::And
                : SameTextNoCase(w, "OR") ? Tok::Or
                : SameTextNoCase(w, "NOT") ? Tok::Not
                                           : Tok::Name;
        tokens_.push_back({k, w});
        i = j;
      } else {
        Fail(std::string("unexpected character \"") + c + "\"");
      }
    }
    tokens_.push_back({Tok::End, "end of text"});
  }

  std::string Or() {
    std::string left = And();
    while (tokens_[pos_].kind == Tok::Or) {
      ++pos_;
      left = left + " OR " + And();
    }
    return left;
  }

  std::string And() {
    std::string left = Unary();
    while (tokens_[pos_].kind == Tok::And) {
      ++pos_;
      left = left + " AND " + Unary();
    }
    return left;
  }

  std::string Unary() {
    if (tokens_[pos_].kind == Tok::Not) {
      ++pos_;
      return "NOT " + Unary();
    }
    if (tokens_[pos_].kind == Tok::LParen) {
      ++pos_;
      std::string inner = Or();
      if (tokens_[pos_].kind != Tok::RParen) Fail("a \")\" is missing");
      ++pos_;
      return "(" + inner + ")";
    }
    return Comparison();
  }

  std::string Comparison() {
    Token a = tokens_[pos_];
    if (a.kind != Tok::Name) Fail("a field name is expected, not \"" + a.text + "\"");
    ++pos_;
    Token op = tokens_[pos_];
    if (op.kind != Tok::Op) Fail("a comparison is expected after \"" + a.text + "\"");
    ++pos_;
    Token b = tokens_[pos_];
    if (b.kind != Tok::String && b.kind != Tok::Number) Fail("a quoted string or a number is expected after \"" + op.text + "\"");
    ++pos_;
    std::string column = resolve_(a.text);
    Variant value;
    if (b.kind == Tok::Number) {
      auto v = Variant::TryFromText(b.text, 25);  // whole numbers stay exact
      if (!v) v = Variant::TryFromText(b.text, 6);
      if (!v) Fail("\"" + b.text + "\" is not a number");
      value = *v;
    } else {
      value = Variant(b.text);
    }
    params_.push_back(value);
    std::string ph = placeholder_(next_++);
    if (b.kind == Tok::String && (op.text == "=" || op.text == "<>") &&
        b.text.find_first_of("*%") != std::string::npos) {
      std::string pattern = b.text;
      for (char& c : pattern)
        if (c == '*') c = '%';
      params_.back() = Variant(pattern);
      return std::string(op.text == "<>" ? "NOT " : "") + "(" + column + " LIKE " + ph + ")";
    }
    return column + " " + op.text + " " + ph;
  }

  const std::string& filter_;
  const std::function<std::string(const std::string&)>& resolve_;
  const std::function<std::string(int)>& placeholder_;
  int next_;
  std::vector<Token> tokens_;
  size_t pos_ = 0;
  std::vector<Variant> params_;
};

}  // namespace

FilterSql TranslateFilter(const std::string& filter,
                          const std::function<std::string(const std::string&)>& resolveField,
                          const std::function<std::string(int)>& placeholder, int firstParam) {
  return FilterParser(filter, resolveField, placeholder, firstParam).Parse();
}

}  // namespace mardelle
