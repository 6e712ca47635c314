#pragma once
// The server controller: one per process, its settings and its session events.
#include <cstdint>
#include <string>
#include <vector>

#include "web/app_form.h"

namespace mardelle {

class TIWApplication;

enum class TExceptionDisplayMode { smAlert, smNewWindow, smSameWindow, smSameWindowFrame };
enum class TSessionTrackingMethod { tmURL, tmCookie };
enum class TComInitialization { ciNone, ciNormal, ciMultiThreaded };
enum class TDestinationDevice { ddWeb };

class TIWServerControllerBase {
 public:
  virtual ~TIWServerControllerBase() = default;

  std::string AppName;
  std::string Description;
  int32_t Port = 8888;          // 0: any free port
  int32_t SessionTimeout = 10;  // minutes of idleness before a session ends
  std::string BoundIP;          // empty: every address
  std::string ExecCmd = "EXEC";
  std::string InvalidCommandURL;
  std::string SSLCertificatePassword;
  std::string StartCmd = "START";
  std::string TemplateDir = "Templates";
  std::string TimeoutURL;  // where an unknown or ended session goes; empty: a page of our own
  bool HistoryEnabled = false;
  bool RestrictIPs = false;  // a session answers only its first client address
  bool ShowResyncWarning = true;
  int32_t SSLPort = 0;  // 0: no HTTPS
  TExceptionDisplayMode ExceptionDisplayMode = TExceptionDisplayMode::smAlert;
  TSessionTrackingMethod SessionTrackingMethod = TSessionTrackingMethod::tmURL;
  TComInitialization ComInitialization = TComInitialization::ciNone;
  uint8_t SupportedBrowsers = brIE | brNetscape6;
  TDestinationDevice DestinationDevice = TDestinationDevice::ddWeb;

  // Limits that keep one client from using up what every client shares.
  int32_t MaxSessions = 50000;             // live sessions of the whole server
  int32_t MaxSessionsPerAddress = 1000;    // live sessions started from one client address
  int32_t MaxConnectionsPerAddress = 256;  // open connections of one client address (stand-alone host)
  // A header in which a proxy in front names the client ("X-Forwarded-For"),
  // believed only on requests from TrustedProxies; empty: the socket's address.
  std::string ClientAddressHeader;
  std::vector<std::string> TrustedProxies{"127.0.0.1", "::1"};

  // Once, after the controller is created, before any session exists.
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  // Before the session's main form is created (under the session-list lock).
  virtual void OnNewSession(TIWApplication& session) {}
  // On the thread that ends the session, before it is freed.
  virtual void OnCloseSession(TIWApplication& session) {}
};

}  // namespace mardelle
