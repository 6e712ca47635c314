#include "web/request.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mardelle {

namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// The characters that end or encode something in a posted pair.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : std::string_view("&=+%")) t[c] = true;
  return t;
}();

}  // namespace

FormValues::FormValues(std::initializer_list<value_type> items) {
  for (const auto& [name, value] : items) emplace(name, value);
}

FormValues::FormValues(const FormValues& other) { *this = other; }

FormValues& FormValues::operator=(const FormValues& other) {
  if (this == &other) return *this;
  clear();
  items_.reserve(other.items_.size());
  for (const auto& [name, value] : other.items_) emplace(name, value);
  return *this;
}

void FormValues::emplace(std::string_view name, std::string_view value) {
  std::string& text = texts_.emplace_back();
  text.reserve(name.size() + value.size());
  text.append(name).append(value);
  items_.emplace_back(std::string_view(text).substr(0, name.size()), std::string_view(text).substr(name.size()));
  order_.clear();
}

namespace {

// A name's first eight bytes as a number that orders as the bytes do.
uint64_t NamePrefix(std::string_view name) {
  unsigned char bytes[8] = {};
  std::memcpy(bytes, name.data(), std::min<size_t>(name.size(), sizeof bytes));
  uint64_t key = 0;
  for (unsigned char b : bytes) key = (key << 8) | b;
  return key;
}

}  // namespace

void FormValues::Order() const {
  if (order_.size() == items_.size()) return;
  lastFound_ = 0;
  // Places, not pairs, are moved, and most names differ in their first
  // eight bytes, which compare as one number; a tie keeps the order they came in.
  thread_local std::vector<std::pair<uint64_t, uint32_t>> keyed;
  keyed.resize(items_.size());
  for (uint32_t i = 0; i < keyed.size(); ++i) keyed[i] = {NamePrefix(items_[i].first), i};
  const auto less = [this](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    int c = items_[a.second].first.compare(items_[b.second].first);
    return c < 0 || (c == 0 && a.second < b.second);
  };
  // A form posts its fields mostly in the order of their names, in a few
  // runs that are each in order: the runs are merged, not sorted anew.
  constexpr size_t kFewRuns = 16;
  thread_local std::vector<size_t> runs;  // where each run starts, and the end
  runs.assign(1, 0);
  for (size_t i = 1; i < keyed.size() && runs.size() <= kFewRuns; ++i)
    if (less(keyed[i], keyed[i - 1])) runs.push_back(i);
  thread_local std::vector<std::pair<uint64_t, uint32_t>> other;
  const std::vector<std::pair<uint64_t, uint32_t>>* sorted = &keyed;
  if (runs.size() <= kFewRuns) {
    other.resize(keyed.size());
    auto* from = &keyed;
    auto* to = &other;
    runs.push_back(keyed.size());
    while (runs.size() > 2) {
      const size_t count = runs.size() - 1;
      size_t merged = 0;
      for (size_t r = 0; r < count; r += 2) {
        const size_t a = runs[r], m = runs[r + 1], b = r + 2 <= count ? runs[r + 2] : m;
        std::merge(from->begin() + a, from->begin() + m, from->begin() + m, from->begin() + b, to->begin() + a, less);
        runs[merged++] = a;
      }
      runs[merged++] = keyed.size();
      runs.resize(merged);
      std::swap(from, to);
    }
    sorted = from;
  } else {
    std::sort(keyed.begin(), keyed.end(), less);
  }
  order_.resize(keyed.size());
  for (size_t i = 0; i < keyed.size(); ++i) order_[i] = (*sorted)[i].second;
  // A post of many thousand fields does not keep its buffers for the thread's lifetime.
  if (keyed.capacity() > 4096) {
    std::vector<std::pair<uint64_t, uint32_t>>().swap(keyed);
    std::vector<std::pair<uint64_t, uint32_t>>().swap(other);
  }
}

FormValues::const_iterator FormValues::find(std::string_view name) const {
  Order();
  // Controls mostly look their names up in order: the name after the last
  // one found is tried first (it must also be the first of its name).
  const size_t next = lastFound_ + 1;
  if (next < order_.size() && items_[order_[next]].first == name && items_[order_[lastFound_]].first != name) {
    lastFound_ = next;
    return const_iterator(this, next);
  }
  auto it = std::lower_bound(order_.begin(), order_.end(), name,
                             [this](uint32_t at, std::string_view n) { return items_[at].first < n; });
  if (it == order_.end() || items_[*it].first != name) return end();
  lastFound_ = static_cast<size_t>(it - order_.begin());
  return const_iterator(this, lastFound_);
}

const std::string_view* FormValues::First(std::string_view name) const {
  if (order_.size() != items_.size()) {
    for (const value_type& item : items_)
      if (item.first == name) return &item.second;
    return nullptr;
  }
  auto it = find(name);
  return it == end() ? nullptr : &it->second;
}

size_t FormValues::count(std::string_view name) const {
  size_t n = 0;
  for (auto it = find(name); it != end() && it->first == name; ++it) ++n;
  return n;
}

FormValues::const_iterator FormValues::begin() const {
  Order();
  return const_iterator(this, 0);
}

bool FormValues::operator==(const FormValues& other) const {
  return size() == other.size() && std::equal(begin(), end(), other.begin());
}

namespace {

// The places of the bytes that end or encode something among the n (at most
// 16) from p on, as bits. Reads 16 bytes from p when n is 16.
unsigned SpecialBits(const char* p, size_t n) {
#if defined(__SSE2__)
  if (n == 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('&')), _mm_cmpeq_epi8(x, _mm_set1_epi8('='))),
                                         _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('+')), _mm_cmpeq_epi8(x, _mm_set1_epi8('%'))));
    return static_cast<unsigned>(_mm_movemask_epi8(special));
  }
#endif
  unsigned bits = 0;
  for (size_t i = 0; i < n; ++i)
    if (kSpecial[static_cast<unsigned char>(p[i])]) bits |= 1u << i;
  return bits;
}

}  // namespace

size_t UrlEncodedFieldCount(std::string_view text) {
  if (text.empty()) return 0;
  size_t n = 1;
  const char* p = text.data();
  const char* const end = p + text.size();
#if defined(__SSE2__)
  // Sixteen bytes at a time, each lane counting up to 255 before the lanes
  // are summed: every post is counted before it is read.
  const __m128i amp = _mm_set1_epi8('&');
  while (end - p >= 16) {
    __m128i counts = _mm_setzero_si128();
    for (int k = 0; k < 255 && end - p >= 16; ++k, p += 16)
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), amp));
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    n += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; p < end; ++p) n += *p == '&';
  return n;
}

void ParseUrlEncoded(std::string_view text, FormValues& out) {
  // One pass copies the text into the values' own buffer sixteen bytes at a
  // time and then sees to the few bytes in each block that end or encode
  // something: a "+" becomes a space where it lies, a "=" or "&" stays
  // where it is and marks where a name or pair ends; only a "%XX", which
  // shortens what follows, starts the next block right after it. Each pair
  // is then two views of that buffer.
  out.reserve(out.size() + UrlEncodedFieldCount(text));
  constexpr size_t kBlock = 16;
  // Decoded, the text is never longer; the pairs view it where it is.
  std::string& decoded = out.texts_.emplace_back();
  decoded.resize(text.size());
  char* const buffer = decoded.data();
  const char* p = text.data();
  const char* const end = p + text.size();
  char* d = buffer;
  char* start = buffer;      // the pair being read
  char* nameEnd = nullptr;   // its first "=", once seen
  // Every byte of a pair leaves at least one in the buffer, so an empty
  // stretch is an empty pair, which is skipped.
  const auto take = [&](char* pairEnd) {
    if (pairEnd == start) return;
    char* const nameStop = nameEnd ? nameEnd : pairEnd;
    char* const value = nameEnd ? nameEnd + 1 : pairEnd;
    out.items_.emplace_back(std::string_view(start, static_cast<size_t>(nameStop - start)),
                            std::string_view(value, static_cast<size_t>(pairEnd - value)));
  };
  while (p < end) {
    const size_t n = std::min<size_t>(kBlock, static_cast<size_t>(end - p));
    std::memcpy(d, p, n);
    size_t read = n, written = n;
    for (unsigned bits = SpecialBits(p, n); bits != 0; bits &= bits - 1) {
      const unsigned k = static_cast<unsigned>(__builtin_ctz(bits));
      char* const at = d + k;
      const char c = p[k];
      if (c == '&') {
        take(at);
        start = at + 1;
        nameEnd = nullptr;
      } else if (c == '=') {
        if (!nameEnd) nameEnd = at;
      } else if (c == '+') {
        *at = ' ';
      } else if (end - (p + k) > 2) {  // a "%" with two bytes after it
        const int hi = Hex(p[k + 1]), lo = Hex(p[k + 2]);
        if (hi >= 0 && lo >= 0) {
          *at = static_cast<char>(hi * 16 + lo);
          read = k + 3;
          written = k + 1;
          break;
        }
      }
    }
    p += read;
    d += written;
  }
  take(d);
  out.order_.clear();
}

std::string CookieValue(std::string_view header, std::string_view name) {
  size_t pos = 0;
  while (pos < header.size()) {
    size_t semi = header.find(';', pos);
    if (semi == std::string_view::npos) semi = header.size();
    std::string_view part = header.substr(pos, semi - pos);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    size_t eq = part.find('=');
    if (eq != std::string_view::npos && part.substr(0, eq) == name)
      return std::string(part.substr(eq + 1));
    pos = semi + 1;
  }
  return {};
}

std::string_view FirstValue(const FormValues& values, std::string_view name) {
  const std::string_view* value = values.First(name);
  return value ? *value : std::string_view();
}

const char* ReasonPhrase(int status) {
  static constexpr std::pair<int, const char*> kPhrases[] = {
      {100, "Continue"}, {101, "Switching Protocols"}, {200, "OK"}, {201, "Created"}, {202, "Accepted"},
      {204, "No Content"}, {206, "Partial Content"}, {301, "Moved Permanently"}, {302, "Found"},
      {303, "See Other"}, {304, "Not Modified"}, {307, "Temporary Redirect"}, {308, "Permanent Redirect"},
      {400, "Bad Request"}, {401, "Unauthorized"}, {403, "Forbidden"}, {404, "Not Found"},
      {405, "Method Not Allowed"}, {406, "Not Acceptable"}, {408, "Request Timeout"}, {409, "Conflict"},
      {410, "Gone"}, {411, "Length Required"}, {413, "Payload Too Large"}, {414, "URI Too Long"},
      {415, "Unsupported Media Type"}, {416, "Range Not Satisfiable"}, {417, "Expectation Failed"},
      {429, "Too Many Requests"}, {431, "Request Header Fields Too Large"}, {500, "Internal Server Error"},
      {501, "Not Implemented"}, {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Timeout"},
      {505, "HTTP Version Not Supported"},
  };
  for (const auto& [code, phrase] : kPhrases)
    if (code == status) return phrase;
  switch (status / 100) {
    case 1: return "Informational";
    case 2: return "Success";
    case 3: return "Redirection";
    case 4: return "Client Error";
    default: return "Server Error";
  }
}

}  // namespace mardelle
