#pragma once
// The stand-alone host: serves a WebServer over HTTP (and HTTPS when the
// controller names an SSL port) on the controller's Port and BoundIP.
#include <memory>
#include <string>

namespace mardelle {

class EventServer;
class WebServer;

class StandaloneHost {
 public:
  explicit StandaloneHost(WebServer& server);
  ~StandaloneHost();  // stops
  StandaloneHost(const StandaloneHost&) = delete;
  StandaloneHost& operator=(const StandaloneHost&) = delete;

  // Binds and starts listening; throws std::runtime_error naming what failed.
  // certificateFile and keyFile are used when the controller's SSLPort is set.
  void Start(const std::string& certificateFile = {}, const std::string& keyFile = {});
  void Stop();
  int Port() const { return port_; }        // the bound port
  int SslPort() const { return sslPort_; }  // 0 without HTTPS
  std::string Address() const;              // the address Port is bound on

 private:
  WebServer& server_;
  std::unique_ptr<EventServer> events_;
  int port_ = 0, sslPort_ = 0;
};

}  // namespace mardelle
