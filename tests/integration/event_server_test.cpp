// The event-driven HTTP server over raw loopback sockets: a client that is
// slow or idle holds no worker, pipelined and split requests are answered in
// order, interim answers leave before the body is read, and idle connections
// end after the keep-alive timeout.
#include "hosts/standalone/event_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace mardelle;

namespace {

using Clock = std::chrono::steady_clock;

class Socket {
 public:
  explicit Socket(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Socket() { close(fd_); }
  bool Connected() const { return connected_; }
  void Send(const std::string& s) { ASSERT_EQ(send(fd_, s.data(), s.size(), MSG_NOSIGNAL), ssize_t(s.size())); }

  // Reads until `count` whole answers (by Content-Length) are here, the
  // connection ends or the time runs out.
  std::string ReadAnswers(int count, int timeoutMs = 5000) {
    return ReadUntil([count](const std::string& in) { return Answers(in) >= count; }, timeoutMs);
  }

  template <class Done>
  std::string ReadUntil(Done done, int timeoutMs = 5000) {
    std::string in;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done(in)) {
      int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, left) <= 0) break;
      char buf[65536];
      ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) break;
      in.append(buf, static_cast<size_t>(n));
    }
    return in;
  }

  // True when the server ends the connection within the time (a connection
  // it had not taken yet is reset).
  bool ClosedWithin(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    char c;
    return poll(&p, 1, timeoutMs) == 1 && recv(fd_, &c, 1, 0) <= 0;
  }

 private:
  // Whole answers in `in`; an interim answer has no body and does not count.
  static int Answers(const std::string& in) {
    int count = 0;
    for (size_t at = 0;;) {
      size_t end = in.find("\r\n\r\n", at);
      if (end == std::string::npos) return count;
      std::string head = in.substr(at, end - at);
      size_t len = head.find("Content-Length: ");
      size_t body = len == std::string::npos ? 0 : std::stoul(head.substr(len + 16));
      if (in.size() < end + 4 + body) return count;
      at = end + 4 + body;
      if (head.rfind("HTTP/1.1 100 ", 0) != 0) ++count;
    }
  }

  int fd_;
  bool connected_ = false;
};

std::string Post(const std::string& path, const std::string& body, const std::string& extra = "") {
  return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n" + extra + "\r\n" + body;
}

std::string Get(const std::string& path) { return "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n"; }

class EventServerTest : public ::testing::Test {
 protected:
  // One worker, so any client that held it would stop every other one.
  void Start(size_t workers, time_t keepAliveSeconds = 5) {
    server = std::make_unique<EventServer>(workers);
    server->set_keep_alive_max_count(100);
    server->set_keep_alive_timeout(keepAliveSeconds);
    server->Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("hello " + req.remote_addr, "text/plain");
    });
    server->Get("/big", [](const httplib::Request&, httplib::Response& res) {
      std::string big(300 * 1024, 'b');
      big.back() = 'e';
      res.set_content(big, "text/plain");
    });
    server->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("got " + std::to_string(req.body.size()) + ":" + req.body.substr(0, 8), "text/plain");
    });
    // The library listens with a queue of 5; many connects at once would wait for SYN retries.
    int listening = -1;
    server->set_socket_options([&listening](socket_t s) {
      httplib::default_socket_options(s);
      listening = s;
    });
    port = server->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    listen(listening, SOMAXCONN);
    listener = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  void TearDown() override {
    if (!server) return;
    server->stop();
    listener.join();
    server->Shutdown();
  }

  std::unique_ptr<EventServer> server;
  std::thread listener;
  int port = 0;
};

TEST_F(EventServerTest, SlowAndIdleClientsHoldNoWorker) {
  Start(1);
  // More idle connections than the old pool had threads, and one client
  // stopped half way through its headers, another half way through its body.
  std::vector<std::unique_ptr<Socket>> idle;
  for (int i = 0; i < 200; ++i) idle.push_back(std::make_unique<Socket>(port));
  Socket headers(port), body(port);
  headers.Send("GET /hello HTTP/1.1\r\nHo");
  body.Send(Post("/echo", "0123456789").substr(0, 80));

  Socket quick(port);
  quick.Send(Get("/hello"));
  std::string answer = quick.ReadAnswers(1, 2000);
  EXPECT_NE(answer.find("200 OK"), std::string::npos);
  EXPECT_NE(answer.find("hello 127.0.0.1"), std::string::npos);

  // The slow ones finish and are answered.
  headers.Send("st: x\r\n\r\n");
  EXPECT_NE(headers.ReadAnswers(1).find("hello 127.0.0.1"), std::string::npos);
  body.Send(Post("/echo", "0123456789").substr(80));
  EXPECT_NE(body.ReadAnswers(1).find("got 10:01234567"), std::string::npos);
  idle.back()->Send(Get("/hello"));
  EXPECT_NE(idle.back()->ReadAnswers(1).find("200 OK"), std::string::npos);
}

TEST_F(EventServerTest, PipelinedAndLargeRequestsAreAnsweredInOrder) {
  Start(2);
  Socket s(port);
  std::string large(1024 * 1024, 'x');
  large.replace(0, 8, "LARGEBOD");
  s.Send(Get("/hello") + Post("/echo", "first") + Get("/big") + Post("/echo", large) + Post("/echo", "last"));
  std::string in = s.ReadAnswers(5);
  size_t a = in.find("hello 127.0.0.1"), b = in.find("got 5:first"), c = in.find(std::string(1000, 'b')),
         d = in.find("got 1048576:LARGEBOD"), e = in.find("got 4:last");
  ASSERT_NE(e, std::string::npos) << in.substr(0, 300);
  EXPECT_TRUE(a < b && b < c && c < d && d < e);
  EXPECT_NE(in.find(std::string(1000, 'b') + "eHTTP/1.1 200"), std::string::npos) << "the large answer arrived whole";
}

TEST_F(EventServerTest, AnEndlessHeaderBlockIsRefusedAndTheServerGoesOn) {
  Start(1);
  Socket endless(port);
  endless.Send("GET /hello HTTP/1.1\r\nX-Long: " + std::string(70 * 1024, 'a'));
  std::string answer = endless.ReadUntil([](const std::string& in) { return in.find("\r\n\r\n") != std::string::npos; });
  EXPECT_EQ(answer.rfind("HTTP/1.1 431 ", 0), 0u) << answer;
  EXPECT_TRUE(endless.ClosedWithin(1000));
  Socket next(port);
  next.Send(Get("/hello"));
  EXPECT_NE(next.ReadAnswers(1).find("200 OK"), std::string::npos);
}

TEST_F(EventServerTest, AnInterimAnswerLeavesBeforeTheBodyIsSent) {
  Start(1);
  Socket s(port);
  std::string request = Post("/echo", "payload", "Expect: 100-continue\r\n");
  s.Send(request.substr(0, request.size() - 7));
  std::string interim =
      s.ReadUntil([](const std::string& in) { return in.find("\r\n\r\n") != std::string::npos; }, 2000);
  EXPECT_NE(interim.find("HTTP/1.1 100 Continue"), std::string::npos);
  s.Send("payload");
  EXPECT_NE(s.ReadAnswers(1).find("got 7:payload"), std::string::npos);
}

TEST_F(EventServerTest, IdleConnectionsEndAfterTheKeepAliveTimeoutAndOnShutdown) {
  Start(1, 1);
  Socket used(port);
  used.Send(Get("/hello"));
  ASSERT_NE(used.ReadAnswers(1).find("200 OK"), std::string::npos);
  EXPECT_TRUE(used.ClosedWithin(4000));

  Socket waiting(port), halfway(port);
  halfway.Send("GET /hello HTTP/1.1\r\n");
  auto start = Clock::now();
  server->stop();
  listener.join();
  server->Shutdown();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(waiting.ClosedWithin(500));
  EXPECT_TRUE(halfway.ClosedWithin(500));
  server.reset();
}

}  // namespace
