#pragma once
// A browser session: its form, its data object, its queued alerts and the
// state that checks each post against the page that was last rendered.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "web/shared_form.h"

namespace mardelle {

class TIWAppForm;
class WebServer;
struct RenderedControls;

// Per-session data a host program attaches (freed with the session).
class SessionData {
 public:
  virtual ~SessionData() = default;
  // A user has signed in: the server ends such a session last to make room.
  // Asked under the session's request lock.
  virtual bool SignedIn() const { return false; }
};

class TIWApplication {
 public:
  TIWApplication(std::string id, std::string clientAddress);
  ~TIWApplication();
  TIWApplication(const TIWApplication&) = delete;
  TIWApplication& operator=(const TIWApplication&) = delete;

  const std::string& Id() const { return id_; }
  const std::string& ClientAddress() const { return clientAddress_; }

  // Asks for a new id once the current request is handled (a login): the
  // old id, which others may have seen or set, ends with it.
  void RenewId() { renewId_ = true; }

  SessionData* Data() const { return data_.get(); }
  void SetData(std::unique_ptr<SessionData> d) { data_ = std::move(d); }

  // The session's own form. A session that still shows a shared form gets
  // its own copy of it first, with what it posted (which may throw).
  TIWAppForm* MainForm();
  // Replaces the own form and drops a shared one.
  void SetMainForm(std::unique_ptr<TIWAppForm> f);
  // Shows a form shared with other sessions until MainForm() is asked for.
  void ShareForm(std::shared_ptr<const SharedForm> shared);
  bool HoldsSharedForm() const { return shared_ != nullptr; }
  // The form the session shows, own or shared, without copying; none without either.
  const TIWAppForm* ShownForm() const;
  // The shared form's rendered controls; none without a shared form.
  std::shared_ptr<const RenderedControls> SharedRendered() const;
  // The shared form shown, or none.
  const SharedForm* Shared() const { return shared_.get(); }
  // What the session posted to the shared form it shows; its own copy
  // takes them when it is made.
  SharedFormValues& SharedValues() { return sharedValues_; }

  // Queues a text shown as an alert with the next response.
  void ShowMessage(const std::string& text);
  std::vector<std::string> TakeMessages();

  // Work to run after the current event has been handled and before the page
  // is rendered (a page change must not free the control that was clicked).
  void Defer(std::function<void()> action) { deferred_.push_back(std::move(action)); }
  void RunDeferred();

  // Request state, used only under the request lock.
  std::mutex& RequestLock() { return requestLock_; }
  std::string Token;  // proves a post comes from a page of this session
  uint64_t RenderSeq = 0;  // the number of the last rendered page
  // What the last rendered page lets the next post touch.
  std::shared_ptr<const RenderedControls> Rendered;
  std::string ActiveControl;  // the control that had the focus when the page was posted
  size_t PageSizeHint = 0;    // the size of the last page rendered
  std::chrono::steady_clock::time_point LastAccess = std::chrono::steady_clock::now();
  uint64_t Requests = 0;  // served, the one being served included; 0 before the first
  bool Terminated = false;
  // A request came after the one that started the session.
  std::atomic<bool> Returned{false};

 private:
  friend class WebServer;  // changes the id together with its session list
  bool renewId_ = false;
  std::string id_;
  std::string clientAddress_;
  std::string addressGroup_;  // what the limit per client address counts it under
  std::unique_ptr<SessionData> data_;
  std::unique_ptr<TIWAppForm> form_;
  std::shared_ptr<const SharedForm> shared_;
  SharedFormValues sharedValues_;
  std::vector<std::string> messages_;
  std::vector<std::function<void()>> deferred_;
  std::mutex requestLock_;
};

// The session the calling thread is serving, or none.
TIWApplication* CurrentSession();

// Binds a session to the calling thread for its lifetime.
class SessionBinding {
 public:
  explicit SessionBinding(TIWApplication* s);
  ~SessionBinding();
  SessionBinding(const SessionBinding&) = delete;
  SessionBinding& operator=(const SessionBinding&) = delete;

 private:
  TIWApplication* previous_;
};

}  // namespace mardelle
