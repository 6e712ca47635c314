#include "web/hosts/standalone_host.h"

#include <httplib.h>

#include <stdexcept>

#include "web/server_controller_base.h"
#include "web/web_server.h"

namespace mardelle {

struct StandaloneHost::Listener {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
};

namespace {

void Translate(WebServer& web, const httplib::Request& req, httplib::Response& res, bool secure) {
  WebRequest r;
  r.method = req.method;
  r.path = req.path;
  size_t q = req.target.find('?');
  if (q != std::string::npos) r.query = req.target.substr(q + 1);
  r.contentType = req.get_header_value("Content-Type");
  r.body = req.body;
  r.cookieHeader = req.get_header_value("Cookie");
  r.clientAddress = req.remote_addr;
  r.secure = secure;
  // cpp-httplib has parsed a multipart body already; it keeps no "no file
  // name" mark, so a part with neither file name nor type is a plain field.
  for (const auto& [name, part] : req.files) {
    if (part.filename.empty() && part.content_type.empty())
      r.multipartFields.emplace(name, part.content);
    else
      r.files.push_back({name, part.filename, part.content_type, part.content});
  }
  WebResponse out = web.Handle(r);
  res.status = out.status;
  for (auto& [name, value] : out.headers) res.headers.emplace(name, value);
  if (req.method == "HEAD")
    res.set_header("Content-Type", out.contentType);
  else
    res.set_content(std::move(out.body), out.contentType.c_str());
}

void Configure(httplib::Server& svr, WebServer& web, bool secure) {
  svr.set_payload_max_length(web.MaxRequestBytes);
  svr.set_read_timeout(30, 0);
  svr.set_write_timeout(30, 0);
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
  if (port == 0) return svr.bind_to_any_port(host);
  return svr.bind_to_port(host, port) ? port : -1;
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
  http_->server = std::make_unique<httplib::Server>();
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
