#include "web/web_server.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <utility>
#include <vector>

#include "core/component.h"
#include "core/paths.h"
#include "core/settings_file.h"
#include "web/app_form.h"
#include "web/application.h"
#include "web/client_address.h"
#include "web/control.h"
#include "web/page_renderer.h"
#include "web/random_id.h"
#include "web/render_context.h"
#include "web/server_controller_base.h"
#include "web/shared_form.h"
#include "web/shared_post.h"

namespace mardelle {

namespace {

const char* const kResyncWarning =
    "This page was out of date, so nothing you sent with it was applied. It has been refreshed.";

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameTextNoCase(s.substr(0, prefix.size()), prefix);
}

std::string ContentTypeFor(const std::string& name) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".css", "text/css"},        {".js", "application/javascript"}, {".png", "image/png"},
      {".jpg", "image/jpeg"},      {".jpeg", "image/jpeg"},           {".gif", "image/gif"},
      {".svg", "image/svg+xml"},   {".ico", "image/x-icon"},          {".swf", "application/x-shockwave-flash"},
      {".html", "text/html"},      {".htm", "text/html"},             {".txt", "text/plain"},
      {".class", "application/java-vm"}, {".jar", "application/java-archive"},
  };
  size_t dot = name.rfind('.');
  if (dot != std::string::npos)
    for (auto& [ext, type] : kTypes)
      if (SameTextNoCase(name.substr(dot), ext)) return type;
  return "application/octet-stream";
}

}  // namespace

WebServer::WebServer(TIWServerControllerBase& controller, FormFactory formFactory)
    : MaxSessions(static_cast<size_t>(std::max<int32_t>(1, controller.MaxSessions))),
      MaxSessionsPerAddress(static_cast<size_t>(std::max<int32_t>(1, controller.MaxSessionsPerAddress))),
      controller_(controller),
      formFactory_(std::move(formFactory)) {}

WebServer::~WebServer() {
  StopTimeoutThread();
  EndAllSessions();
}

size_t WebServer::SessionCount() const {
  std::lock_guard g(listLock_);
  return sessions_.size();
}

std::shared_ptr<TIWApplication> WebServer::Find(const std::string& id) const {
  std::lock_guard g(listLock_);
  auto it = sessions_.find(id);
  return it == sessions_.end() ? nullptr : it->second;
}

bool WebServer::AddressFull(const std::string& group) const {
  std::lock_guard g(listLock_);
  auto it = perAddress_.find(group);
  return it != perAddress_.end() && it->second >= MaxSessionsPerAddress;
}

std::shared_ptr<TIWApplication> WebServer::NewSession(const WebRequest& request, std::string group) {
  auto session = std::make_shared<TIWApplication>(NewRandomId(), request.clientAddress);
  session->Token = NewRandomId();
  session->addressGroup_ = std::move(group);
  std::lock_guard g(listLock_);
  auto it = perAddress_.find(session->addressGroup_);
  if (it != perAddress_.end() && it->second >= MaxSessionsPerAddress) return nullptr;
  SessionBinding bind(session.get());
  controller_.OnNewSession(*session);
  sessions_.emplace(session->Id(), session);
  ++perAddress_[session->addressGroup_];
  return session;
}

namespace {

// Puts controls of a form in the order of its tab list (any outside it last,
// by name).
void SortByTabOrder(const TIWAppForm& form, std::vector<TIWControl*>& controls) {
  const TabPositions tabs(form.TabList());
  std::sort(controls.begin(), controls.end(), [&tabs](const TIWControl* a, const TIWControl* b) {
    // Outside the list (-1) becomes the largest place.
    const size_t pa = static_cast<size_t>(tabs.Of(*a)), pb = static_cast<size_t>(tabs.Of(*b));
    return pa != pb ? pa < pb : a->Name() < b->Name();
  });
}

bool SignedIn(const TIWApplication& s) { return s.Data() && s.Data()->SignedIn(); }

}  // namespace

void WebServer::FindLeastActive() {
  std::vector<std::shared_ptr<TIWApplication>> all;
  std::unordered_map<std::string, size_t> held;
  {
    std::lock_guard g(listLock_);
    all.reserve(sessions_.size());
    for (auto& [id, s] : sessions_) all.push_back(s);
    held = perAddress_;
  }
  struct Found {
    std::shared_ptr<TIWApplication> session;
    uint64_t requests;
    std::chrono::steady_clock::time_point last;
  };
  const auto less = [](const Found& a, const Found& b) {
    return a.requests != b.requests ? a.requests < b.requests : a.last < b.last;
  };
  // The sessions that may end, by the address group that holds them.
  std::unordered_map<std::string, std::vector<Found>> byGroup;
  size_t count = 0;
  for (auto& s : all) {
    // A busy session is in use; one without requests is making its first page.
    std::unique_lock lock(s->RequestLock(), std::try_to_lock);
    if (lock.owns_lock() && !s->Terminated && s->Requests > 0 && !SignedIn(*s)) {
      byGroup[s->addressGroup_].push_back({s, s->Requests, s->LastAccess});
      ++count;
    }
  }
  // Each one is taken from the group that holds the most sessions at that
  // point, so a flood gives back its own sessions before anyone else's; in a
  // group (and between groups that hold as many), the least active goes first.
  // Each group's found sessions are a heap with its least active on top.
  const auto moreActive = [&less](const Found& a, const Found& b) { return less(b, a); };
  struct Group {
    size_t held;
    std::vector<Found>* found;
  };
  const auto later = [&less](const Group& a, const Group& b) {
    return a.held != b.held ? a.held < b.held : less(b.found->front(), a.found->front());
  };
  std::vector<Group> groups;
  groups.reserve(byGroup.size());
  for (auto& [group, found] : byGroup) {
    std::make_heap(found.begin(), found.end(), moreActive);
    groups.push_back({std::max(held[group], found.size()), &found});
  }
  std::make_heap(groups.begin(), groups.end(), later);
  const size_t batch = std::min(count, std::clamp<size_t>(all.size() / 64, 1, 1024));
  std::vector<Evictable> chosen;
  chosen.reserve(batch);
  while (chosen.size() < batch) {
    std::pop_heap(groups.begin(), groups.end(), later);
    Group& g = groups.back();
    std::pop_heap(g.found->begin(), g.found->end(), moreActive);
    chosen.push_back({std::move(g.found->back().session), g.found->back().requests});
    g.found->pop_back();
    --g.held;
    if (!g.found->empty())
      std::push_heap(groups.begin(), groups.end(), later);
    else
      groups.pop_back();
  }
  std::reverse(chosen.begin(), chosen.end());
  std::lock_guard g(listLock_);
  evictable_ = std::move(chosen);
}

bool WebServer::EndLeastActive() {
  std::lock_guard one(evictLock_);
  for (int round = 0; round < 2; ++round) {
    if (round == 1) FindLeastActive();
    for (;;) {
      std::shared_ptr<TIWApplication> s;
      uint64_t requests = 0;
      {
        std::lock_guard g(listLock_);
        if (evictable_.empty()) break;
        s = evictable_.back().session.lock();
        requests = evictable_.back().requests;
        evictable_.pop_back();
      }
      if (!s) continue;
      std::unique_lock lock(s->RequestLock(), std::try_to_lock);
      if (!lock.owns_lock() || s->Terminated || s->Requests != requests || SignedIn(*s)) continue;
      EndSession(s);
      return true;
    }
  }
  return false;
}

void WebServer::RenewId(TIWApplication& session) {
  session.renewId_ = false;
  std::lock_guard g(listLock_);
  auto it = sessions_.find(session.id_);
  if (it == sessions_.end()) return;
  std::shared_ptr<TIWApplication> self = std::move(it->second);
  sessions_.erase(it);
  session.id_ = NewRandomId();
  session.Token = NewRandomId();
  sessions_.emplace(session.id_, std::move(self));
}

std::string WebServer::SessionCookieName(int port) const {
  std::string name = "MardSession_";
  for (char c : controller_.AppName.substr(0, 64))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  if (port > 0) name += "_" + std::to_string(port);
  return name;
}

void WebServer::EndSession(const std::shared_ptr<TIWApplication>& session) {
  {
    std::lock_guard g(listLock_);
    if (sessions_.erase(session->Id()) > 0) {
      auto it = perAddress_.find(session->addressGroup_);
      if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
    }
  }
  session->Terminated = true;
  SessionBinding bind(session.get());
  try {
    controller_.OnCloseSession(*session);
  } catch (...) {
    // A failing close handler must not keep the session alive.
  }
  session->SetMainForm(nullptr);
  session->SetData(nullptr);
}

void WebServer::ExpireIdle(std::chrono::steady_clock::time_point now) {
  std::vector<std::shared_ptr<TIWApplication>> all;
  {
    std::lock_guard g(listLock_);
    for (auto& [id, s] : sessions_) all.push_back(s);
  }
  const std::chrono::steady_clock::duration timeout = std::chrono::minutes(std::max<int32_t>(1, controller_.SessionTimeout));
  const std::chrono::steady_clock::duration grace = std::min(timeout, std::chrono::steady_clock::duration(UnreturnedGrace));
  for (auto& s : all) {
    std::unique_lock lock(s->RequestLock(), std::try_to_lock);
    if (!lock.owns_lock() || s->Terminated) continue;
    if (now - s->LastAccess >= (s->Returned ? timeout : grace)) EndSession(s);
  }
}

void WebServer::EndAllSessions() {
  std::vector<std::shared_ptr<TIWApplication>> all;
  {
    std::lock_guard g(listLock_);
    for (auto& [id, s] : sessions_) all.push_back(s);
  }
  for (auto& s : all) {
    std::lock_guard lock(s->RequestLock());
    if (!s->Terminated) EndSession(s);
  }
}

void WebServer::StartTimeoutThread(std::chrono::milliseconds interval) {
  if (timeoutThread_.joinable()) return;
  stopTimeout_ = false;
  timeoutThread_ = std::thread([this, interval] {
    std::unique_lock lock(timeoutLock_);
    while (!timeoutWake_.wait_for(lock, interval, [this] { return stopTimeout_; })) {
      lock.unlock();
      ExpireIdle(std::chrono::steady_clock::now());
      lock.lock();
    }
  });
}

void WebServer::StopTimeoutThread() {
  {
    std::lock_guard g(timeoutLock_);
    stopTimeout_ = true;
  }
  timeoutWake_.notify_all();
  if (timeoutThread_.joinable()) timeoutThread_.join();
}

std::string WebServer::SessionUrl(const TIWApplication& session, const std::string& prefix) const {
  if (controller_.SessionTrackingMethod == TSessionTrackingMethod::tmCookie)
    return prefix + "/" + controller_.ExecCmd;
  return prefix + "/" + controller_.ExecCmd + "/" + session.Id();
}

WebResponse WebServer::TimeoutResponse(const std::string& prefix) const {
  WebResponse r;
  if (!controller_.TimeoutURL.empty()) {
    // The configured address is taken as it stands.
    r.Redirect(controller_.TimeoutURL);
    return r;
  }
  r.body = RenderMessagePage("Session ended", "Your session has timed out or is no longer valid.", prefix + "/",
                             "Start again");
  r.headers.emplace_back("Cache-Control", "no-store");
  return r;
}

namespace {

WebResponse MessageResponse(int status, const std::string& title, const std::string& text,
                            const std::string& linkUrl = {}, const std::string& linkText = {}) {
  WebResponse r;
  r.status = status;
  r.body = RenderMessagePage(title, text, linkUrl, linkText);
  return r;
}

WebResponse NotFound(const std::string& prefix) {
  return MessageResponse(404, "Not found", "There is nothing at this address.", prefix + "/", "Start page");
}

// More fields than any page has: a post is refused before it is taken apart.
constexpr size_t kMaxFormFields = 10000;

}  // namespace

WebResponse WebServer::Handle(const WebRequest& request) {
  // Nothing a request does may end the host: an error is this request's answer.
  try {
    if (request.method == "HEAD") {
      // A HEAD starts no session and leaves a session's page as it is.
      WebRequest get = request;
      get.method = "GET";
      const bool sessionAddress = request.path == "/" || StartsWithNoCase(request.path, "/" + controller_.ExecCmd) ||
                                  SameTextNoCase(request.path, "/" + controller_.StartCmd);
      WebResponse r = sessionAddress ? WebResponse() : Respond(get);
      r.body.clear();
      return r;
    }
    return Respond(request);
  } catch (const std::exception& e) {
    return MessageResponse(500, "Server error", "The server could not answer this request.");
  } catch (...) {
    return MessageResponse(500, "Server error", "The server could not answer this request.");
  }
}

WebResponse WebServer::Respond(const WebRequest& request) {
  if (request.method != "GET" && request.method != "POST") {
    WebResponse r = MessageResponse(405, "Method not allowed", "This address answers GET, HEAD and POST only.");
    r.headers.emplace_back("Allow", "GET, POST, HEAD");
    return r;
  }
  if (request.body.size() > MaxRequestBytes)
    return MessageResponse(413, "Request too large", "The request is larger than this server accepts.");
  if (UrlEncodedFieldCount(request.query) > kMaxFormFields ||
      (StartsWithNoCase(request.contentType, "application/x-www-form-urlencoded") &&
       UrlEncodedFieldCount(request.body) > kMaxFormFields) ||
      request.multipartFields.size() > kMaxFormFields)
    return MessageResponse(413, "Request too large", "The request has more fields than this server accepts.");
  const std::string& path = request.path;
  if (path == "/mardelle.js") {
    WebResponse r;
    r.contentType = "application/javascript; charset=utf-8";
    r.body = ClientScript();
    r.headers.emplace_back("Cache-Control", "max-age=3600");
    return r;
  }
  if (StartsWithNoCase(path, "/files/") && !FilesDir.empty()) {
    std::string name = path.substr(7);
    // Names with folders and links that lead out of the folder are not there.
    auto file = FileInsideFolder(FilesDir, name);
    auto bytes = file ? ReadWholeFile(*file) : std::nullopt;
    if (!bytes) return NotFound(request.prefix);
    WebResponse r;
    r.contentType = ContentTypeFor(name);
    r.body = std::move(*bytes);
    return r;
  }

  const bool byCookie = controller_.SessionTrackingMethod == TSessionTrackingMethod::tmCookie;
  const std::string execPath = "/" + controller_.ExecCmd;
  const bool isStart = path == "/" || SameTextNoCase(path, "/" + controller_.StartCmd);
  std::string id;
  bool isSessionPath = false;
  // A control's own resource (a picture): <session url>/res/<control name>.
  bool isResource = false;
  std::string resource;
  if (byCookie) {
    isResource = StartsWithNoCase(path, execPath + "/res/");
    if (isResource) resource = path.substr(execPath.size() + 5);
    isSessionPath = isResource || SameTextNoCase(path, execPath);
    if (isSessionPath || isStart) id = CookieValue(request.cookieHeader, SessionCookieName(request.port));
  } else if (StartsWithNoCase(path, execPath + "/")) {
    isSessionPath = true;
    id = path.substr(execPath.size() + 1);
    if (size_t res = id.find("/res/"); res != std::string::npos) {
      isResource = true;
      resource = id.substr(res + 5);
      id.resize(res);
    }
  }
  if (!isStart && !isSessionPath) return NotFound(request.prefix);

  std::shared_ptr<TIWApplication> session = id.empty() ? nullptr : Find(id);
  if (session && controller_.RestrictIPs && session->ClientAddress() != request.clientAddress) {
    WebResponse r;
    r.status = 403;
    r.body = RenderMessagePage("Access denied", "This session cannot be used from your address.", request.prefix + "/",
                               "Start a new session");
    return r;
  }
  if (isResource) {
    if (!session || request.method == "POST") return NotFound(request.prefix);
    std::unique_lock lock(session->RequestLock());
    // A login while this request waited gave the session a new id: the old one answers nothing.
    if (session->Terminated || session->Id() != id) return NotFound(request.prefix);
    SessionBinding bind(session.get());
    const TIWAppForm* form = session->ShownForm();
    auto* c = form ? dynamic_cast<const TIWControl*>(form->FindComponentExact(resource)) : nullptr;
    WebResponse r;
    r.headers.emplace_back("Cache-Control", "no-store");
    r.headers.emplace_back("X-Content-Type-Options", "nosniff");
    try {
      if (c && c->Parent() == form && c->Visible && c->ServeResource(r)) return r;
    } catch (const std::exception&) {
      // A resource that cannot be read is not there.
    }
    return NotFound(request.prefix);
  }
  bool isNew = false;
  if (!session) {
    if (!isStart || request.method == "POST") return TimeoutResponse(request.prefix);
    const auto tooMany = [] {
      WebResponse r = MessageResponse(429, "Too many sessions",
                                      "Your address holds as many sessions as this server gives one address. "
                                      "Please try again later.");
      r.headers.emplace_back("Retry-After", "60");
      return r;
    };
    // A client at its own limit ends nobody else's session.
    std::string group = AddressGroup(request.clientAddress);
    if (AddressFull(group)) return tooMany();
    if (SessionCount() >= MaxSessions && !EndLeastActive()) {
      WebResponse r = MessageResponse(503, "Server busy", "The server holds as many sessions as it can. Please try again later.");
      r.headers.emplace_back("Retry-After", "60");
      return r;
    }
    session = NewSession(request, std::move(group));
    if (!session) return tooMany();
    isNew = true;
  }
  return Serve(*session, request, isNew ? std::string_view() : std::string_view(id));
}

WebResponse WebServer::Serve(TIWApplication& session, const WebRequest& request, std::string_view requestId) {
  std::unique_lock lock(session.RequestLock());
  const bool isNew = requestId.empty();
  // The session was looked up before its lock was taken: when a login renewed
  // its id meanwhile, this request came with the old one and learns nothing new.
  if (session.Terminated || (!isNew && session.Id() != requestId)) return TimeoutResponse(request.prefix);
  SessionBinding bind(&session);
  session.LastAccess = std::chrono::steady_clock::now();
  ++session.Requests;
  if (!isNew) session.Returned = true;

  std::string error;
  // True when the step ran through; the first error is the one shown.
  auto guarded = [&error](auto&& step) {
    try {
      step();
      return true;
    } catch (const std::exception& e) {
      if (error.empty()) error = e.what();
    } catch (...) {
      if (error.empty()) error = "Unknown error";
    }
    return false;
  };

  if (isNew) {
    guarded([&] {
      std::unique_ptr<TIWAppForm> form = formFactory_(session);
      // A start page that sessions can share is built once, not per session.
      std::shared_ptr<const SharedForm> shared = form && form->SharedStart ? form->SharedStart(session) : nullptr;
      if (shared) {
        session.ShareForm(std::move(shared));
        return;
      }
      session.SetMainForm(std::move(form));
      if (TIWAppForm* own = session.MainForm(); own && own->OnCreate) own->OnCreate(*own);
    });
  } else if (request.method == "POST") {
    FormValues values;
    ParseUrlEncoded(request.query, values);
    if (StartsWithNoCase(request.contentType, "application/x-www-form-urlencoded"))
      ParseUrlEncoded(request.body, values);
    values.insert(request.multipartFields.begin(), request.multipartFields.end());
    char seq[24];
    const std::string_view renderSeq(seq, std::to_chars(seq, std::end(seq), session.RenderSeq).ptr - seq);
    const bool current = FirstValue(values, "__token") == session.Token && FirstValue(values, "__seq") == renderSeq;
    static const RenderedControls kNone;
    const std::shared_ptr<const RenderedControls> kept = session.Rendered;
    const RenderedControls& rendered = kept ? *kept : kNone;
    // A post of the current page may change it: the session takes its own
    // copy of a shared one then, unless the post only typed into it (an
    // out-of-date or forged post changes nothing).
    bool typedOnly = false;
    TIWAppForm* form = nullptr;
    if (current) guarded([&] { typedOnly = TakeSharedFormPost(session, values, request.files); });
    if (current && !typedOnly) guarded([&] { form = session.MainForm(); });
    if (!current) {
      if (controller_.ShowResyncWarning) session.ShowMessage(kResyncWarning);
    } else if (typedOnly) {
      session.ActiveControl = FirstValue(values, "__focus");
    } else if (form) {
      session.ActiveControl = FirstValue(values, "__focus");
      const std::string event(FirstValue(values, "__event"));
      const std::string argument(FirstValue(values, "__eventarg"));
      TIWControl* clicked = nullptr;
      if (!event.empty() && rendered.HasEvent(event)) {
        auto* c = dynamic_cast<TIWControl*>(form->FindComponentExact(event));
        if (c && c->Parent() == form && c->Visible && c->Enabled && c->HasEvent()) clicked = c;
      }
      // A click that throws the edits away is not stopped by a value it would throw away.
      const bool discards = clicked && clicked->EventDiscardsInput(argument);
      // In tab order: of two controls that changed one field, the later one's value stays.
      thread_local std::vector<TIWControl*> inputs;
      inputs.clear();
      for (size_t i = 0; i < rendered.inputs.size(); ++i) {
        TIWControl* c = rendered.Input(*form, i);
        if (c && c->Parent() == form && c->Visible && c->Enabled && c->IsEditable()) inputs.push_back(c);
      }
      SortByTabOrder(*form, inputs);
      // A refused value stops neither the other controls nor the message;
      // it stops the click, and the refused control gets the focus.
      bool refused = false;
      for (TIWControl* c : inputs) {
        const auto apply = [&] {
          c->ApplyPostedValues(values);
          // Every post replaces what a file control holds, so no file is saved twice.
          c->ApplyUploadedFiles(request.files);
        };
        if (discards) {
          try {
            apply();
          } catch (...) {
            // Refused, and thrown away with the other edits: nothing to tell.
          }
        } else if (!guarded(apply) && !refused) {
          refused = true;
          session.ActiveControl = c->Name();
        }
      }
      if (clicked && !refused) guarded([&] { clicked->FireEvent(argument); });
      guarded([&] { session.RunDeferred(); });
    }
  }
  if (session.renewId_) RenewId(session);

  WebResponse response;
  // These, a cookie, and the content type a host adds.
  response.headers.reserve(4);
  response.headers.emplace_back("Cache-Control", "no-store");
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  if (controller_.SessionTrackingMethod == TSessionTrackingMethod::tmCookie) {
    std::string cookie = SessionCookieName(request.port) + "=" + session.Id() + "; Path=" + request.prefix + "/; HttpOnly; SameSite=Lax";
    if (request.secure) cookie += "; Secure";
    response.headers.emplace_back("Set-Cookie", cookie);
  }

  RenderOptions options;
  options.prefix = request.prefix;
  options.postUrl = SessionUrl(session, request.prefix);
  if (!error.empty()) {
    switch (controller_.ExceptionDisplayMode) {
      case TExceptionDisplayMode::smAlert: session.ShowMessage(error); break;
      case TExceptionDisplayMode::smNewWindow:
        // Also in the page: a browser that refuses the window still shows it.
        options.errorWindowText = error;
        options.errorBannerText = error;
        break;
      case TExceptionDisplayMode::smSameWindowFrame: options.errorBannerText = error; break;
      case TExceptionDisplayMode::smSameWindow:
        // The page itself is not rendered, so the last rendered page stays current.
        response.body = RenderMessagePage("Error", error, options.postUrl, "Continue");
        return response;
    }
  }
  options.alerts = session.TakeMessages();
  ++session.RenderSeq;
  if (const TIWAppForm* shown = session.ShownForm()) {
    options.rendered = session.SharedRendered();
    if (const SharedForm* shared = session.Shared()) {
      options.sharedValues = &session.SharedValues();
      options.order = &shared->Order();
    }
    response.body = RenderPage(*shown, session, options);
  } else {
    response.body = RenderMessagePage("Error", "This session has no page.", request.prefix + "/", "Start again");
  }
  return response;
}

}  // namespace mardelle
