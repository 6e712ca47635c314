#pragma once
// A host-neutral HTTP request and response: every host translates its
// server's request into a WebRequest and writes the WebResponse back.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mardelle {

// Posted name and value pairs. Several values may share a name; a lookup
// finds the first that came, and going through them goes by name, equal
// names in the order they came. One array holds them all: a post of a
// hundred fields costs no allocation for each. For one thread at a time.
class FormValues {
 public:
  // Views of the texts the values keep.
  using value_type = std::pair<std::string_view, std::string_view>;

  // Goes through the pairs by name.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = FormValues::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;
    const_iterator() = default;
    reference operator*() const { return owner_->items_[owner_->order_[at_]]; }
    pointer operator->() const { return &**this; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++at_;
      return was;
    }
    bool operator==(const const_iterator& o) const { return at_ == o.at_; }

   private:
    friend class FormValues;
    const_iterator(const FormValues* owner, size_t at) : owner_(owner), at_(at) {}
    const FormValues* owner_ = nullptr;
    size_t at_ = 0;
  };

  FormValues() = default;
  FormValues(std::initializer_list<value_type> items);
  FormValues(const FormValues& other);
  FormValues& operator=(const FormValues& other);
  FormValues(FormValues&&) = default;  // the texts stay where they are
  FormValues& operator=(FormValues&&) = default;

  void emplace(std::string_view name, std::string_view value);
  template <class It>
  void insert(It first, It last) {
    for (; first != last; ++first) emplace(first->first, first->second);
  }
  void reserve(size_t n) { items_.reserve(n); }
  void clear() {
    items_.clear();
    texts_.clear();
    order_.clear();
    lastFound_ = 0;
  }

  const_iterator find(std::string_view name) const;
  // The first value that came under name, or none. Unlike find, looks
  // through them as they came until something asks for them by name: a
  // post's own fields come first, and a post that needs no more is never
  // put in order.
  const std::string_view* First(std::string_view name) const;
  // The pairs as they came.
  const std::vector<value_type>& AsPosted() const { return items_; }
  size_t count(std::string_view name) const;
  const_iterator begin() const;
  const_iterator end() const { return const_iterator(this, items_.size()); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  bool operator==(const FormValues& other) const;

 private:
  friend void ParseUrlEncoded(std::string_view text, FormValues& out);
  // The places of the pairs by name, equal names in the order they came;
  // made when first looked at after an addition.
  void Order() const;
  std::vector<value_type> items_;  // as they came
  // What the pairs view: a decoded post in one piece, or a pair added alone.
  // A list's texts never move, and an empty list (of a request without a
  // query, say) or a moved one allocates nothing.
  std::list<std::string> texts_;
  mutable std::vector<uint32_t> order_;
  mutable size_t lastFound_ = 0;  // a place in order_
};

// One file of a multipart/form-data post, as the browser sent it.
struct UploadedFile {
  std::string fieldName;
  std::string fileName;  // the browser's name, unchecked
  std::string contentType;
  std::string bytes;
};

struct WebRequest {
  std::string method;  // "GET", "POST", ...
  std::string path;    // without the query, and without the prefix
  // The address the application is served under when a web server serves it
  // below its root ("/app" for a <Location /app>); "" at the root. Every
  // address the answer names starts with it.
  std::string prefix;
  std::string query;   // after "?", undecoded
  std::string contentType;
  std::string body;
  std::string cookieHeader;
  std::string clientAddress;
  int port = 0;  // the server's port the request came to; 0: not known
  bool secure = false;
  // A multipart/form-data post, parsed by the host: its plain fields and files.
  FormValues multipartFields;
  std::vector<UploadedFile> files;
};

struct WebResponse {
  int status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  void Redirect(const std::string& location) {
    status = 302;
    headers.emplace_back("Location", location);
  }
};

// Decodes "a=1&b=x+y" pairs into values (later values keep their order).
void ParseUrlEncoded(std::string_view text, FormValues& out);
// How many pairs ParseUrlEncoded makes of text at most (one more than its "&"s).
size_t UrlEncodedFieldCount(std::string_view text);
// The value of one cookie from a Cookie header, or "".
std::string CookieValue(std::string_view header, std::string_view name);
// The first value posted under a name; "" when there is none.
std::string_view FirstValue(const FormValues& values, std::string_view name);
// The reason phrase of an HTTP status code for a status line; a code without
// a phrase of its own gets its class's ("Client Error", "Server Error", ...).
const char* ReasonPhrase(int status);

}  // namespace mardelle
