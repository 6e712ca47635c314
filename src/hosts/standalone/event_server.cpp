#include "hosts/standalone/event_server.h"

#include <netdb.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "hosts/standalone/request_arrival.h"

namespace mardelle {

namespace {

// Bytes taken from the socket at a time.
constexpr size_t kChunk = 16 * 1024;
// Unfinished requests of all waiting connections together hold at most this
// much; beyond it a worker reads the rest of a request itself.
constexpr int64_t kWaitingBudget = 256 * 1024 * 1024;
// Output waits in the buffer up to this size; a larger write goes out at once.
constexpr size_t kWriteBuffer = 64 * 1024;
// An idle connection keeps no larger input buffer than this.
constexpr size_t kKeptInput = 64 * 1024;
constexpr int kSweepMs = 1000;
constexpr std::string_view kHeadersTooLong =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

timeval TimeVal(time_t sec, time_t usec) { return timeval{sec, static_cast<suseconds_t>(usec)}; }

void AddressOf(const sockaddr_storage& addr, socklen_t len, std::string& ip, int& port) {
  char host[NI_MAXHOST];
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&addr), len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) ==
      0)
    ip = host;
  if (addr.ss_family == AF_INET)
    port = ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
  else if (addr.ss_family == AF_INET6)
    port = ntohs(reinterpret_cast<const sockaddr_in6&>(addr).sin6_port);
}

// The accepting thread hands each connection over itself: registering it
// with the workers takes no time.
class InlineQueue final : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {}
};

}  // namespace

struct EventServer::Connection {
  socket_t fd;
  std::string remoteIp, localIp;
  int remotePort = 0, localPort = 0;
  size_t served = 0;              // requests answered on this connection
  std::string in;                 // received and not yet read by the library
  size_t counted = 0;             // of it, in the waiting connections' budget
  std::atomic<bool> busy{false};  // a worker has it
  std::atomic<int64_t> lastActive{0};

  explicit Connection(socket_t s) : fd(s), lastActive(NowMs()) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getpeername(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0) AddressOf(addr, len, remoteIp, remotePort);
    len = sizeof addr;
    if (getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0) AddressOf(addr, len, localIp, localPort);
  }
};

namespace {

// One connection as the library reads and writes it while a worker has it.
// Reads wait (up to the socket's receive timeout) only inside a request
// whose bytes had not all arrived when the worker took it.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(EventServer::Connection& c, EventServer::Buffers& buffers, int readTimeoutMs)
      : c_(c), chunk_(buffers.chunk), out_(buffers.out), readTimeoutMs_(readTimeoutMs) {}

  bool is_readable() const override {
    pollfd p{c_.fd, POLLIN, 0};
    return at_ < c_.in.size() || ::poll(&p, 1, readTimeoutMs_) > 0;
  }
  bool is_writable() const override { return !broken_; }

  ssize_t read(char* ptr, size_t size) override {
    if (at_ == c_.in.size()) {
      // An interim answer ("100 Continue") must leave before we wait for the body.
      if (!Flush()) return -1;
      ssize_t n = Receive(0);
      if (n <= 0) return n;
    }
    if (size == 1) {  // the library reads request and header lines byte by byte
      *ptr = c_.in[at_++];
      return 1;
    }
    size_t n = c_.in.copy(ptr, size, at_);
    at_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (broken_) return -1;
    if (out_.size() + size <= kWriteBuffer)
      out_.append(ptr, size);
    else if (!Flush() || !SendAll(ptr, size))
      return -1;
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = c_.remoteIp;
    port = c_.remotePort;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = c_.localIp;
    port = c_.localPort;
  }
  socket_t socket() const override { return c_.fd; }

  std::string_view Unread() const { return std::string_view(c_.in).substr(at_); }
  bool Empty() const { return at_ == c_.in.size(); }

  // Reads what has arrived without waiting: bytes read, 0 when the client
  // closed, -1 with errno (EAGAIN: nothing yet).
  ssize_t ReceiveNow() { return Receive(MSG_DONTWAIT); }

  // Drops what the library has read; the rest waits with the connection.
  void KeepUnread() {
    c_.in.erase(0, at_);
    at_ = 0;
    if (c_.in.empty() && c_.in.capacity() > kKeptInput) std::string().swap(c_.in);
  }

  // Takes the next `length` bytes when they have all arrived.
  bool TakeBody(size_t length, std::string& body) {
    if (c_.in.size() - at_ < length) return false;
    body.assign(c_.in, at_, length);
    at_ += length;
    return true;
  }

  bool Flush() {
    bool ok = SendAll(out_.data(), out_.size());
    out_.clear();
    return ok;
  }

 private:
  ssize_t Receive(int flags) {
    ssize_t n;
    do n = ::recv(c_.fd, chunk_.data(), chunk_.size(), flags);
    while (n < 0 && errno == EINTR);
    if (n > 0) c_.in.append(chunk_.data(), static_cast<size_t>(n));
    return n;
  }

  bool SendAll(const char* data, size_t size) {
    while (size > 0 && !broken_) {
      ssize_t n = ::send(c_.fd, data, size, MSG_NOSIGNAL);
      if (n > 0) {
        data += n;
        size -= static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        broken_ = true;  // closed, or the send timeout passed
      }
    }
    return !broken_;
  }

  EventServer::Connection& c_;
  std::vector<char>& chunk_;
  std::string& out_;  // empty between requests
  int readTimeoutMs_;
  size_t at_ = 0;  // read position in c_.in
  bool broken_ = false;
};

// Lets the next request of a connection wake a worker; from here on another
// worker may have the connection.
bool Rearm(int epoll, int fd, EventServer::Connection* c) {
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLONESHOT;
  ev.data.ptr = c;
#if defined(__SANITIZE_THREAD__)
  // The thread sanitizer sees a hand-over through epoll in an ADD, not in a MOD.
  epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
  return epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &ev) == 0;
#else
  return epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &ev) == 0;
#endif
}

// The request a worker is routing, for TakeWholeBody.
struct Routing {
  ConnectionStream& stream;
  size_t maxBody;
};
thread_local Routing* current = nullptr;

}  // namespace

std::optional<std::string> EventServer::TakeWholeBody(const httplib::Request& req) {
  if (!current || req.has_header("Transfer-Encoding")) return std::nullopt;
  size_t length = 0;
  const std::string value = req.get_header_value("Content-Length");
  if (!value.empty()) {
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  }
  std::string body;
  // Over the limit, the library answers 413.
  if (length > current->maxBody || !current->stream.TakeBody(length, body)) return std::nullopt;
  return body;
}

EventServer::EventServer(size_t workers) {
  new_task_queue = [] { return new InlineQueue; };
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event ev{};
  ev.events = EPOLLIN;  // level-triggered: once written, every worker sees it
  ev.data.ptr = nullptr;
  if (epoll_ < 0 || wake_ < 0 || epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev) != 0) {
    if (epoll_ >= 0) ::close(epoll_);
    if (wake_ >= 0) ::close(wake_);
    throw std::runtime_error(std::string("Cannot wait for connections: ") + std::strerror(errno));
  }
  for (size_t i = 0; i < std::max<size_t>(1, workers); ++i) workers_.emplace_back([this] { Work(); });
}

EventServer::~EventServer() { Shutdown(); }

void EventServer::Shutdown() {
  if (stopping_.exchange(true)) return;
  uint64_t one = 1;
  (void)!::write(wake_, &one, sizeof one);
  {
    // A worker waiting inside a request wakes up to a closed connection.
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [p, c] : connections_) ::shutdown(c->fd, SHUT_RDWR);
  }
  for (auto& w : workers_) w.join();
  workers_.clear();
  for (auto& [p, c] : connections_) ::close(c->fd);
  connections_.clear();
  ::close(epoll_);
  ::close(wake_);
}

bool EventServer::process_and_close_socket(socket_t sock) {
  timeval receive = TimeVal(read_timeout_sec_, read_timeout_usec_);
  timeval send = TimeVal(write_timeout_sec_, write_timeout_usec_);
  setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &receive, sizeof receive);
  setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send);
  auto owned = std::make_unique<Connection>(sock);
  Connection* c = owned.get();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
      ::close(sock);
      return false;
    }
    connections_.emplace(c, std::move(owned));
  }
  c->busy.store(false, std::memory_order_release);
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLONESHOT;
  ev.data.ptr = c;
  if (epoll_ctl(epoll_, EPOLL_CTL_ADD, sock, &ev) != 0) {
    Close(*c);
    return false;
  }
  return true;
}

void EventServer::Work() {
  Buffers buffers{std::vector<char>(kChunk), {}};
  while (!stopping_) {
    epoll_event ev{};
    int n = epoll_wait(epoll_, &ev, 1, kSweepMs);
    if (n == 1 && ev.data.ptr != nullptr) Serve(*static_cast<Connection*>(ev.data.ptr), buffers);
    CloseIdle();
  }
}

void EventServer::Serve(Connection& c, Buffers& buffers) {
  // Reads the release of the thread that had the connection before: epoll
  // orders the two, but only the atomic shows it to the sanitizer.
  c.busy.exchange(true, std::memory_order_acq_rel);
  int readTimeoutMs = static_cast<int>(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000);
  ConnectionStream strm(c, buffers, readTimeoutMs);
  bool answered = false;
  for (;;) {
    if (stopping_) return Close(c);
    Arrival arrival = RequestArrival(strm.Unread(), payload_max_length_, waiting_ > kWaitingBudget);
    if (arrival == Arrival::HeadersTooLong) {
      strm.write(kHeadersTooLong.data(), kHeadersTooLong.size());
      strm.Flush();
      return Close(c);
    }
    if (arrival == Arrival::Ready) {
      bool closed = false;
      bool last = ++c.served >= keep_alive_max_count_;
      bool ok = false;
      Routing routed{strm, payload_max_length_};
      current = &routed;
      try {
        ok = process_request(strm, last, closed, nullptr);
      } catch (...) {
        // The request cycle answers its own errors; this is the library
        // failing (out of memory): the connection ends, the worker goes on.
        current = nullptr;
        buffers.out.clear();
        return Close(c);
      }
      current = nullptr;
      if (!strm.Flush() || !ok || closed || last) return Close(c);
      answered = true;
      continue;
    }
    // After an answer the client has rarely sent more yet: wait for it in the set.
    if (answered && strm.Empty()) break;
    ssize_t n = strm.ReceiveNow();
    Account(c);
    if (n > 0) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // the rest waits in the set
    return Close(c);
  }
  strm.KeepUnread();
  Account(c);
  c.lastActive = NowMs();
  const int fd = c.fd;
  c.busy.store(false, std::memory_order_release);
  if (!Rearm(epoll_, fd, &c)) Close(c);
}

void EventServer::Account(Connection& c) {
  waiting_ += static_cast<int64_t>(c.in.size()) - static_cast<int64_t>(c.counted);
  c.counted = c.in.size();
}

void EventServer::Close(Connection& c) {
  waiting_ -= static_cast<int64_t>(c.counted);
  std::lock_guard<std::mutex> lock(mutex_);
  ::shutdown(c.fd, SHUT_RDWR);
  ::close(c.fd);
  connections_.erase(&c);
}

void EventServer::CloseIdle() {
  int64_t now = NowMs(), due = nextSweep_;
  if (now < due || !nextSweep_.compare_exchange_strong(due, now + kSweepMs)) return;
  const int64_t limit = static_cast<int64_t>(keep_alive_timeout_sec_) * 1000;
  std::lock_guard<std::mutex> lock(mutex_);
  // The worker that next takes the connection finds it closed and frees it.
  for (auto& [p, c] : connections_)
    if (!c->busy && now - c->lastActive > limit) ::shutdown(c->fd, SHUT_RDWR);
}

}  // namespace mardelle
