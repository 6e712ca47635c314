#pragma once
// An HTTP server on cpp-httplib in which a kept-alive connection waits for its
// next request in one epoll set instead of holding a thread, and each answer
// leaves in one send. The library's own loop gives every open connection a
// thread for as long as it is kept alive (so a pool is full with a few dozen
// browsers and the next one waits), polls every 10 ms while it waits, and
// writes headers and body with a poll and a send each. Parsing, routing and
// the answer itself stay the library's.
#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace mardelle {

class EventServer : public httplib::Server {
 public:
  // workers: how many requests are worked on at the same time.
  explicit EventServer(size_t workers);
  ~EventServer() override;

  // Closes every connection and ends the workers. Call it after stop() has
  // ended listen_after_bind(); the destructor calls it too.
  void Shutdown();

  // For a pre-routing handler: the body of the request this thread is routing,
  // when it came whole with the headers (no chunks, within the payload limit),
  // taken from the connection so that the library does not read it again.
  // Nothing outside a request of an EventServer. The library's own reading
  // and routing of a body cost more than rendering a page's grid.
  static std::optional<std::string> TakeWholeBody(const httplib::Request& req);

  struct Connection;
  // What a worker reads into and writes from, kept from one request to the next.
  struct Buffers {
    std::vector<char> chunk;
    std::string out;
  };

 private:
  bool process_and_close_socket(socket_t sock) override;  // hands the connection to the workers
  void Work();
  void Serve(Connection& c, Buffers& buffers);
  void Account(Connection& c);  // brings waiting_ up to date with c's input
  void Close(Connection& c);
  void CloseIdle();

  int epoll_ = -1, wake_ = -1;
  std::vector<std::thread> workers_;
  std::mutex mutex_;  // guards connections_ and every close
  std::unordered_map<Connection*, std::unique_ptr<Connection>> connections_;
  std::atomic<bool> stopping_{false};
  std::atomic<int64_t> nextSweep_{0};
  std::atomic<int64_t> waiting_{0};  // bytes held by connections for requests not yet whole
};

}  // namespace mardelle
