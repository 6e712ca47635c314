// Memory per session of a running server: signs sessions in on the example
// application's book list over HTTP and reads the server's VmRSS before and
// after. Then checks that every session is still live in that one process by
// paging each of them once more.
//
//   session_memory PORT PID [SESSIONS=5000] [LIVE=10000]
//
// bench/load/session_memory.sh starts the server and runs this.
#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Session {
  std::string url, token, seq;
};

long RssKb(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

std::string Match(const std::string& body, const std::regex& re) {
  std::smatch m;
  return std::regex_search(body, m, re) ? m[1].str() : std::string();
}

const std::regex kAction(R"re(action="([^"]+)")re");
const std::regex kToken(R"re(name="__token" value="([0-9a-f]+)")re");
const std::regex kSeq(R"re(name="__seq" value="([0-9]+)")re");
const std::regex kTitle(R"re(<title>([^<]*)</title>)re");

// Takes the session's new state from a rendered page; the page's title, or "" when it is no page.
std::string Take(const httplib::Result& r, Session& s) {
  if (!r || r->status != 200) return "";
  if (r->body.find("was out of date") != std::string::npos) return "";
  s.url = Match(r->body, kAction);
  s.token = Match(r->body, kToken);
  s.seq = Match(r->body, kSeq);
  if (s.url.empty() || s.token.empty() || s.seq.empty()) return "";
  return Match(r->body, kTitle);
}

httplib::Result Post(httplib::Client& c, const Session& s, const std::string& fields) {
  return c.Post(s.url, "__token=" + s.token + "&__seq=" + s.seq + "&" + fields,
                "application/x-www-form-urlencoded");
}

// A new session, signed in as reader and on the book list.
bool SignIn(httplib::Client& c, Session& s) {
  return Take(c.Get("/"), s) == "Welcome to Mardelle" && Take(Post(c, s, "__event=ToLogin"), s) == "Sign in" &&
         Take(Post(c, s, "__event=SignIn&User=reader&Pass=reader"), s) == "Books";
}

// Runs step(client, i) for i in [from, to) on a few threads; false when any step failed.
template <typename Step>
bool InParallel(int port, size_t from, size_t to, Step step) {
  std::atomic<size_t> next{from};
  std::atomic<bool> ok{true};
  std::vector<std::thread> workers;
  for (int t = 0; t < 8; ++t)
    workers.emplace_back([&] {
      httplib::Client c("127.0.0.1", port);
      c.set_keep_alive(true);
      c.set_read_timeout(30, 0);
      for (size_t i; (i = next++) < to;)
        if (!step(c, i)) ok = false;
    });
  for (auto& w : workers) w.join();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: session_memory PORT PID [SESSIONS] [LIVE]\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const int pid = std::atoi(argv[2]);
  const size_t measured = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 5000;
  const size_t live = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 10000;
  // The first sessions also pay for worker threads, caches and database connections.
  const size_t warmup = 200;
  std::vector<Session> sessions(std::max(live, warmup + measured));
  auto signIn = [&](httplib::Client& c, size_t i) { return SignIn(c, sessions[i]); };

  long start = RssKb(pid);
  if (start < 0 || !InParallel(port, 0, warmup, signIn)) {
    std::fprintf(stderr, "session_memory: no server answering on port %d with pid %d\n", port, pid);
    return 1;
  }
  long before = RssKb(pid);
  if (!InParallel(port, warmup, warmup + measured, signIn)) {
    std::fprintf(stderr, "session_memory: a session could not sign in\n");
    return 1;
  }
  long after = RssKb(pid);
  std::printf("VmRSS %ld kB at start, %ld kB after %zu warm-up sessions, %ld kB after %zu more\n", start, before,
              warmup, after, measured);
  std::printf("per session: %.1f kB (%zu signed-in sessions on the book list)\n",
              double(after - before) / double(measured), measured);

  if (!InParallel(port, warmup + measured, sessions.size(), signIn)) {
    std::fprintf(stderr, "session_memory: a session could not sign in\n");
    return 1;
  }
  std::atomic<size_t> paged{0};
  InParallel(port, 0, sessions.size(), [&](httplib::Client& c, size_t i) {
    Session& s = sessions[i];
    if (Take(Post(c, s, "__event=NextPage"), s) != "Books") return false;
    ++paged;
    return true;
  });
  std::printf("%zu sessions live: %zu of them paged once more, VmRSS %ld kB\n", sessions.size(), paged.load(),
              RssKb(pid));
  return paged == sessions.size() ? 0 : 1;
}
