#include "data/parameters.h"

#include "core/component.h"
#include "data/data_error.h"

namespace mardelle {

void Parameter::SetAsText(const std::string& text) {
  if (dataType_ == 0) {
    value_ = Variant(text);
    return;
  }
  auto v = Variant::TryFromText(text, dataType_);
  if (!v)
    throw DataError("\"" + text + "\" is not a valid " + FieldTypeName(dataType_) + " value for parameter \"" +
                    name_ + "\".");
  value_ = *v;
}

Parameter* Parameters::Items(int index) const {
  if (index < 0 || index >= Count()) throw DataError("Parameter index " + std::to_string(index) + " is out of range.");
  return items_[index].get();
}

Parameter* Parameters::FindParam(const std::string& name) const {
  for (auto& p : items_)
    if (SameTextNoCase(p->Name(), name)) return p.get();
  return nullptr;
}

Parameter* Parameters::ParamByName(const std::string& name) const {
  Parameter* p = FindParam(name);
  if (!p) throw DataError("Parameter \"" + name + "\" not found.");
  return p;
}

Parameter* Parameters::CreateParameter(const std::string& name, uint8_t dataType, ParameterDirection direction,
                                       int32_t size, const Variant& value) {
  auto p = std::make_unique<Parameter>(name);
  p->SetDataType(dataType);
  p->SetDirection(direction);
  p->SetSize(size);
  p->SetValue(value);
  items_.push_back(std::move(p));
  return items_.back().get();
}

void Parameters::Rebuild(const std::vector<std::string>& names) {
  std::vector<std::unique_ptr<Parameter>> next;
  for (const std::string& n : names) {
    std::unique_ptr<Parameter> kept;
    for (auto& p : items_)
      if (p && SameTextNoCase(p->Name(), n)) {
        kept = std::move(p);
        break;
      }
    next.push_back(kept ? std::move(kept) : std::make_unique<Parameter>(n));
  }
  items_ = std::move(next);
}

namespace {
bool NameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c & 0x80); }
bool NameChar(char c) { return NameStart(c) || (c >= '0' && c <= '9'); }
}  // namespace

std::vector<SqlParamRef> FindSqlParameters(const std::string& s) {
  std::vector<SqlParamRef> out;
  size_t i = 0, n = s.size();
  while (i < n) {
    char c = s[i];
    if (c == '\'' || c == '"' || c == '`') {
      // Quoted text or identifier; a doubled quote stays inside.
      size_t j = i + 1;
      while (j < n) {
        if (s[j] == c) {
          if (j + 1 < n && s[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      i = j + 1;
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      size_t j = s.find_first_of("\r\n", i);
      i = j == std::string::npos ? n : j;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      size_t j = s.find("*/", i + 2);
      i = j == std::string::npos ? n : j + 2;
    } else if (c == '$' && (i == 0 || !NameChar(s[i - 1]))) {
      // Dollar quoting: $tag$ ... $tag$
      size_t j = i + 1;
      while (j < n && NameChar(s[j]) && !(s[j] >= '0' && s[j] <= '9' && j == i + 1)) ++j;
      if (j < n && s[j] == '$') {
        std::string tag = s.substr(i, j - i + 1);
        size_t end = s.find(tag, j + 1);
        i = end == std::string::npos ? n : end + tag.size();
      } else {
        i = i + 1;
      }
    } else if (c == ':') {
      if (i + 1 < n && s[i + 1] == ':') {
        i += 2;  // a cast, or the second colon of one
        while (i < n && s[i] == ':') ++i;
      } else if (i + 1 < n && NameStart(s[i + 1])) {
        size_t j = i + 1;
        while (j < n && NameChar(s[j])) ++j;
        out.push_back({i, j - i, s.substr(i + 1, j - i - 1)});
        i = j;
      } else {
        ++i;
      }
    } else {
      ++i;
    }
  }
  return out;
}

std::vector<std::string> SqlParameterNames(const std::string& sql) {
  std::vector<std::string> names;
  for (auto& r : FindSqlParameters(sql)) {
    bool seen = false;
    for (auto& n : names) seen = seen || SameTextNoCase(n, r.name);
    if (!seen) names.push_back(r.name);
  }
  return names;
}

}  // namespace mardelle
