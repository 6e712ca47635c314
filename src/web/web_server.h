#pragma once
// The framework's heart, shared by every host: the session list, the request
// cycle and the timeout of idle sessions.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "web/request.h"

namespace mardelle {

class TIWAppForm;
class TIWApplication;
class TIWServerControllerBase;

// Creates a session's main form (owned by the session); its OnCreate fires afterwards.
using FormFactory = std::function<std::unique_ptr<TIWAppForm>(TIWApplication&)>;

class WebServer {
 public:
  // The controller's OnCreate has run already; the server keeps a reference.
  WebServer(TIWServerControllerBase& controller, FormFactory formFactory);
  ~WebServer();  // ends every session
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // One request, on any thread.
  WebResponse Handle(const WebRequest& request);

  TIWServerControllerBase& Controller() const { return controller_; }
  size_t SessionCount() const;
  // A live session by id, or none.
  std::shared_ptr<TIWApplication> FindSession(const std::string& id) const { return Find(id); }
  // Ends every session idle since before now - SessionTimeout, and every
  // session that never came back after its first page since before
  // now - UnreturnedGrace; sessions that are serving a request are left for
  // the next round.
  void ExpireIdle(std::chrono::steady_clock::time_point now);
  // A thread that calls ExpireIdle every interval until the server stops.
  void StartTimeoutThread(std::chrono::milliseconds interval = std::chrono::seconds(5));
  void StopTimeoutThread();
  void EndAllSessions();

  // A folder served under /files/ (page backgrounds, style sheets); empty: none.
  std::string FilesDir;
  // Largest request body accepted; hosts refuse bigger ones.
  size_t MaxRequestBytes = 16 * 1024 * 1024;
  // At this many sessions, a new one first ends the oldest session that never
  // came back after its first page; when there is none, it is refused with 503.
  size_t MaxSessions = 50000;
  // How long a session that never came back after its first page is kept
  // (at most SessionTimeout): a visitor clicks within it, a flood of new
  // sessions does not hold the server's memory for the whole timeout.
  std::chrono::seconds UnreturnedGrace{120};
  // The cookie that carries the session id when tracking by cookie: it names
  // the application and the port, so that two applications on one machine
  // keep apart.
  std::string SessionCookieName(int port) const;

 private:
  WebResponse Respond(const WebRequest& request);
  std::shared_ptr<TIWApplication> NewSession(const WebRequest& request);
  bool EndOldestUnreturned();
  void RenewId(TIWApplication& session);
  std::shared_ptr<TIWApplication> Find(const std::string& id) const;
  void EndSession(const std::shared_ptr<TIWApplication>& session);
  // requestId: the id the request came with; empty for a session it has just started.
  WebResponse Serve(TIWApplication& session, const WebRequest& request, std::string_view requestId);
  WebResponse TimeoutResponse(const std::string& prefix) const;
  std::string SessionUrl(const TIWApplication& session, const std::string& prefix) const;

  TIWServerControllerBase& controller_;
  FormFactory formFactory_;
  mutable std::mutex listLock_;
  std::unordered_map<std::string, std::shared_ptr<TIWApplication>> sessions_;
  std::deque<std::string> unreturned_;  // ids of new sessions, oldest first

  std::thread timeoutThread_;
  std::mutex timeoutLock_;
  std::condition_variable timeoutWake_;
  bool stopTimeout_ = false;
};

}  // namespace mardelle
