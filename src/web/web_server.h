#pragma once
// The framework's heart, shared by every host: the session list, the request
// cycle and the timeout of idle sessions.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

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
  // Both from the controller's settings. At this many sessions, a new one
  // first ends a session of the client address (IPv6 /64) that holds the
  // most: of its sessions without a login, the one that made the fewest
  // requests (of those, the one idle longest); only when every session has
  // a login or is busy is it refused with 503.
  size_t MaxSessions;
  // A client address (an IPv6 one by its /64) with this many live sessions
  // starts no more until one ends: one client cannot take them all.
  size_t MaxSessionsPerAddress;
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
  // A new session, or none when its client address holds as many as it may.
  std::shared_ptr<TIWApplication> NewSession(const WebRequest& request, std::string group);
  bool AddressFull(const std::string& group) const;
  bool EndLeastActive();
  void FindLeastActive();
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
  std::unordered_map<std::string, size_t> perAddress_;  // live sessions by address group
  // Sessions to end first at the cap, the first to go last, with the
  // requests each had made when it was chosen: one that made more since is
  // left. Chosen a batch at a time, so a full server does not look over
  // every session for every new one.
  struct Evictable {
    std::weak_ptr<TIWApplication> session;
    uint64_t requests;
  };
  std::vector<Evictable> evictable_;
  std::mutex evictLock_;

  std::thread timeoutThread_;
  std::mutex timeoutLock_;
  std::condition_variable timeoutWake_;
  bool stopTimeout_ = false;
};

}  // namespace mardelle
