#pragma once
// Reads HTTP/1.x requests out of the bytes a connection has received, so that
// a request reaches a worker only when it is whole: its headers, and its body
// whether sent with a length or in chunks. Whatever cannot be framed safely
// is refused with a status, and the connection is then closed, so that no
// unread body is ever taken for the next request.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mardelle {

// A longer header block is refused without reading on.
constexpr size_t kMaxHeaderBytes = 64 * 1024;
// A recycled request keeps a body buffer no larger than this.
constexpr size_t kKeptBody = 64 * 1024;

struct HttpRequest {
  std::string method;
  std::string path;   // percent-decoded, without the query
  std::string query;  // after "?", undecoded
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // a chunked body comes here decoded
  bool keepAlive = true;
  std::string clientAddress;
  int clientPort = 0;
  int localPort = 0;

  // The first value of a header (names without regard to letter case), or "".
  const std::string& Header(std::string_view name) const;
  // The values of every line of a header, in the order they came.
  std::vector<std::string_view> HeaderLines(std::string_view name) const;
  // The first value of a header moved out of the request, or "".
  std::string TakeHeader(std::string_view name);
};

class RequestReader {
 public:
  enum class State {
    Partial,   // more bytes are needed
    Continue,  // the client waits for "100 Continue" before its body
    Ready,     // Take() gives the request
    Refused,   // answer Status() and close the connection
  };

  explicit RequestReader(size_t maxBody) : maxBody_(maxBody) {}

  // `data` holds the connection's bytes from the start of the current
  // request; it only ever grows between calls until Take() or Reset().
  State Read(std::string_view data);
  int Status() const { return status_; }
  // The request whose headers are read and whose body is still coming, or none.
  const HttpRequest* Head() const { return headersRead_ && status_ == 0 ? &request_ : nullptr; }
  // The request that Read found Ready, and how many bytes of `data` it took.
  HttpRequest Take(std::string_view data, size_t& consumed);
  void Reset() { *this = RequestReader(maxBody_); }
  // Takes back a request that has been answered: the next request of the
  // connection is read into its buffers instead of new ones.
  void Recycle(HttpRequest&& used);

 private:
  State Refuse(int status);
  State ReadHeaders(std::string_view data);
  State ReadChunks(std::string_view data);

  size_t maxBody_;
  int status_ = 0;
  bool headersRead_ = false;
  bool expectsContinue_ = false;
  bool continueAsked_ = false;
  HttpRequest request_;
  size_t bodyStart_ = 0;
  // A body with a length: its length. A chunked one: where the next chunk's
  // size line starts, the size of the chunks before it, and the request's end.
  bool chunked_ = false;
  size_t length_ = 0;
  size_t scan_ = 0;
  size_t chunkedBytes_ = 0;
  size_t end_ = 0;
};

}  // namespace mardelle
