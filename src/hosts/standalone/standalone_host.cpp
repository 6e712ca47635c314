#include "hosts/standalone/standalone_host.h"

#include <httplib.h>

#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "hosts/standalone/event_server.h"
#include "web/server_controller_base.h"
#include "web/web_server.h"

namespace mardelle {

struct StandaloneHost::Listener {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
};

namespace {

// Requests worked on at once. More threads than CPUs only wake one another
// (a quarter fewer answers a second at twice the CPUs), and a request that
// waits for its database waits for one of the 8 connections of its pool anyway.
size_t WorkerThreads() { return std::max<size_t>(8, std::thread::hardware_concurrency()); }

// Over HTTPS the library gives each open connection a worker for as long as it
// is kept alive, so a pool the size of the CPU count leaves the ninth browser waiting.
size_t HttpsConnections() { return std::max<size_t>(128, 8 * std::thread::hardware_concurrency()); }

// A url-encoded form's content type is given this leading blank while the
// library reads the body. The library trims the blanks around a header value
// it reads, so only this host can have put one there.
constexpr char kSetAside = ' ';

void Translate(WebServer& web, const httplib::Request& request, httplib::Response& res, bool secure) {
  // The library does not read a request again once its handler has it: the
  // body and the uploaded files are moved over rather than copied (an upload
  // may be 16 MB).
  auto& req = const_cast<httplib::Request&>(request);
  WebRequest r;
  r.method = req.method;
  r.path = req.path;
  size_t q = req.target.find('?');
  if (q != std::string::npos) r.query = req.target.substr(q + 1);
  r.contentType = req.get_header_value("Content-Type");
  if (!r.contentType.empty() && r.contentType[0] == kSetAside) r.contentType.erase(0, 1);
  r.body = std::move(req.body);
  r.cookieHeader = req.get_header_value("Cookie");
  r.clientAddress = req.remote_addr;
  r.secure = secure;
  // cpp-httplib has parsed a multipart body already; it keeps no "no file
  // name" mark, so a part with neither file name nor type is a plain field.
  for (auto& [name, part] : req.files) {
    if (part.filename.empty() && part.content_type.empty())
      r.multipartFields.emplace(name, std::move(part.content));
    else
      r.files.push_back({name, part.filename, part.content_type, std::move(part.content)});
  }
  WebResponse out = web.Handle(r);
  res.status = out.status;
  for (auto& [name, value] : out.headers) res.headers.emplace(name, value);
  // set_content would copy the page; the body is handed over instead.
  if (req.method != "HEAD") res.body = std::move(out.body);
  res.set_header("Content-Type", out.contentType);
}

void Configure(httplib::Server& svr, WebServer& web, bool secure) {
  svr.set_payload_max_length(web.MaxRequestBytes);
  svr.set_read_timeout(30, 0);
  svr.set_write_timeout(30, 0);
  // An answer's last partial segment would otherwise wait for the client's
  // delayed ACK, some 40 ms (HTTPS writes headers and body apart, always).
  svr.set_tcp_nodelay(true);
  // A connection closed after every 5 answers (the default) is mostly reconnecting.
  svr.set_keep_alive_max_count(100);
  svr.set_pre_routing_handler([&web, secure](const httplib::Request& request, httplib::Response& res) {
    auto& req = const_cast<httplib::Request&>(request);
    // A body that came whole with its request goes to the request cycle
    // directly; a multipart one is split into its parts by the library.
    if (!req.is_multipart_form_data()) {
      if (auto body = EventServer::TakeWholeBody(req)) {
        req.body = std::move(*body);
        Translate(web, req, res, secure);
        return httplib::Server::HandlerResponse::Handled;
      }
    }
    // The library refuses url-encoded bodies over 8 KB (a long memo) and
    // decodes them into a map the request cycle never reads: the type is set
    // aside before the body is read, and the request cycle decodes the body itself.
    auto& headers = req.headers;
    auto it = headers.find("Content-Type");
    if (it != headers.end() && strncasecmp(it->second.c_str(), "application/x-www-form-urlencoded", 33) == 0)
      it->second.insert(it->second.begin(), kSetAside);
    return httplib::Server::HandlerResponse::Unhandled;
  });
  auto handler = [&web, secure](const httplib::Request& req, httplib::Response& res) {
    Translate(web, req, res, secure);
  };
  svr.Get(".*", handler);
  svr.Post(".*", handler);
  // Other methods reach the same cycle, which answers 405.
  svr.Put(".*", handler);
  svr.Delete(".*", handler);
  svr.Options(".*", handler);
  svr.Patch(".*", handler);
}

int Bind(httplib::Server& svr, const std::string& host, int port) {
  // The library listens with a queue of 5 connections: a burst of new
  // browsers overflows it and waits a second for the retry. The socket is
  // caught while it is made and given the system's full queue once bound.
  int socket = -1;
  svr.set_socket_options([&socket](socket_t s) {
    httplib::default_socket_options(s);
    socket = s;
  });
  int bound = port == 0 ? svr.bind_to_any_port(host) : (svr.bind_to_port(host, port) ? port : -1);
  if (bound >= 0 && socket >= 0) ::listen(socket, SOMAXCONN);
  return bound;
}

}  // namespace

StandaloneHost::StandaloneHost(WebServer& server) : server_(server) {}

StandaloneHost::~StandaloneHost() { Stop(); }

std::string StandaloneHost::Address() const {
  const std::string& ip = server_.Controller().BoundIP;
  return ip.empty() ? "0.0.0.0" : ip;
}

void StandaloneHost::Start(const std::string& certificateFile, const std::string& keyFile) {
  const TIWServerControllerBase& c = server_.Controller();
  std::string host = Address();

  http_ = std::make_unique<Listener>();
  http_->server = std::make_unique<EventServer>(WorkerThreads());
  Configure(*http_->server, server_, false);
  port_ = Bind(*http_->server, host, c.Port);
  if (port_ < 0) {
    http_.reset();
    throw std::runtime_error("Cannot listen on " + host + " port " + std::to_string(c.Port));
  }

  if (c.SSLPort > 0) {
    auto ssl = std::make_unique<httplib::SSLServer>(
        certificateFile.c_str(), keyFile.c_str(), nullptr, nullptr,
        c.SSLCertificatePassword.empty() ? nullptr : c.SSLCertificatePassword.c_str());
    if (!ssl->is_valid()) {
      http_.reset();
      throw std::runtime_error("Cannot use the certificate \"" + certificateFile + "\" with the key \"" +
                               keyFile + "\"");
    }
    https_ = std::make_unique<Listener>();
    ssl->new_task_queue = [] { return new httplib::ThreadPool(HttpsConnections()); };
    https_->server = std::move(ssl);
    Configure(*https_->server, server_, true);
    sslPort_ = Bind(*https_->server, host, c.SSLPort);
    if (sslPort_ < 0) {
      https_.reset();
      http_.reset();
      throw std::runtime_error("Cannot listen on " + host + " port " + std::to_string(c.SSLPort));
    }
    https_->thread = std::thread([l = https_.get()] { l->server->listen_after_bind(); });
  }
  http_->thread = std::thread([l = http_.get()] { l->server->listen_after_bind(); });
}

void StandaloneHost::Stop() {
  for (auto* l : {http_.get(), https_.get()}) {
    if (!l) continue;
    l->server->stop();
    if (l->thread.joinable()) l->thread.join();
  }
  http_.reset();
  https_.reset();
}

}  // namespace mardelle
