#include "runtime/server_controller.h"

#include <memory>

#include "core/atomic_file.h"
#include "core/component.h"
#include "core/convert.h"
#include "core/paths.h"
#include "core/settings_file.h"
#include "runtime/host_mode.h"
#include "runtime/page_commands.h"
#include "runtime/user_session.h"
#include "web/application.h"

namespace mardelle {

namespace {

// Saves and uploads cut short by a killed process leave their temporaries
// beside the files they were to replace: the settings folder and the pages
// folder (where uploads go by default) are cleared of them at start.
void RemoveStaleWrites() {
  RemoveStaleTemporaryFiles(SystemDirectory());
  if (auto lines = ReadFileLines(SettingsFilePath())) {
    std::string pagesDir = LookupSetting(*lines, "PagesDir");
    if (!pagesDir.empty()) RemoveStaleTemporaryFiles(pagesDir);
  }
}

}  // namespace

TIWServerController::TIWServerController() {
  AppName = "Mardelle";
  Description = "Mardelle Application";
  Port = 5555;
  SessionTimeout = 10;
  ExecCmd = "EXEC";
  HistoryEnabled = false;
  RestrictIPs = false;
  ShowResyncWarning = true;
  SSLPort = 0;
  ExceptionDisplayMode = TExceptionDisplayMode::smAlert;
  SessionTrackingMethod = TSessionTrackingMethod::tmURL;
  ComInitialization = TComInitialization::ciMultiThreaded;
  SupportedBrowsers = brIE | brNetscape6;
  DestinationDevice = TDestinationDevice::ddWeb;
}

void TIWServerController::IWServerControllerBaseCreate() {
  // Page objects call the runtime's handlers from now on, in every host.
  InstallPageHandlers();
  LoadServerSettings(*this);
  RemoveStaleWrites();
  if (ServerHostMode == 0 && DesignerEvents) DesignerEvents->SetServerState(Port);
}

void TIWServerController::IWServerControllerBaseDestroy() {}

void TIWServerController::IWServerControllerBaseNewSession(TIWApplication& session) {
  session.SetData(std::make_unique<TUserSession>());
  if (ServerHostMode == 0 && DesignerEvents) DesignerEvents->SessionStarted();
}

void TIWServerController::IWServerControllerBaseCloseSession(TIWApplication& session) {
  if (ServerHostMode == 0 && DesignerEvents) DesignerEvents->SessionClosed();
}

namespace {

using Controller = TIWServerControllerBase;

template <class E>
struct Word {
  const char* text;
  E value;
};

template <class E, size_t N>
void ApplyWord(const std::string& value, const Word<E> (&words)[N], E& target) {
  for (const auto& w : words)
    if (SameTextNoCase(value, w.text)) {
      target = w.value;
      return;
    }
}

constexpr Word<TExceptionDisplayMode> kDisplayModes[] = {
    {"Alert", TExceptionDisplayMode::smAlert},
    {"NewWindow", TExceptionDisplayMode::smNewWindow},
    {"SameWindow", TExceptionDisplayMode::smSameWindow},
    {"SameWindowFrame", TExceptionDisplayMode::smSameWindowFrame}};
constexpr Word<TSessionTrackingMethod> kTracking[] = {{"URL", TSessionTrackingMethod::tmURL},
                                                      {"Cookie", TSessionTrackingMethod::tmCookie}};
constexpr Word<TComInitialization> kComInit[] = {{"None", TComInitialization::ciNone},
                                                 {"Normal", TComInitialization::ciNormal},
                                                 {"MultiThreaded", TComInitialization::ciMultiThreaded}};

// One row per key, in the order the file is read.
struct SettingRow {
  const char* key;
  void (*apply)(Controller&, const std::string&);
};

void SetText(std::string& target, const std::string& v) {
  if (!v.empty()) target = v;
}
void SetBool(bool& target, const std::string& v) {
  bool b;
  if (TryParseBool(v, b)) target = b;
}

const SettingRow kSettings[] = {
    {"AppName", [](Controller& c, const std::string& v) { SetText(c.AppName, v); }},
    {"Description", [](Controller& c, const std::string& v) { SetText(c.Description, v); }},
    {"Port", [](Controller& c, const std::string& v) {
       int32_t n;
       // A port outside 0..65535 cannot be listened on.
       if (TryParseInt(v, n) && n >= 0 && n <= 65535) c.Port = n;
     }},
    {"SessionTimeout", [](Controller& c, const std::string& v) {
       int32_t n;
       // A timeout of no minutes would end every session at once.
       if (TryParseInt(v, n) && n > 0) c.SessionTimeout = n;
     }},
    {"BoundIP", [](Controller& c, const std::string& v) { SetText(c.BoundIP, v); }},
    {"ExecCmd", [](Controller& c, const std::string& v) { SetText(c.ExecCmd, v); }},
    {"InvalidCommandURL", [](Controller& c, const std::string& v) { SetText(c.InvalidCommandURL, v); }},
    {"SSLCertificatePassword", [](Controller& c, const std::string& v) { SetText(c.SSLCertificatePassword, v); }},
    {"StartCmd", [](Controller& c, const std::string& v) { SetText(c.StartCmd, v); }},
    {"TemplateDir", [](Controller& c, const std::string& v) { SetText(c.TemplateDir, v); }},
    {"TimeoutURL", [](Controller& c, const std::string& v) { SetText(c.TimeoutURL, v); }},
    {"HistoryEnabled", [](Controller& c, const std::string& v) { SetBool(c.HistoryEnabled, v); }},
    {"RestrictIPs", [](Controller& c, const std::string& v) { SetBool(c.RestrictIPs, v); }},
    {"ShowResyncWarning", [](Controller& c, const std::string& v) { SetBool(c.ShowResyncWarning, v); }},
    {"SSLPort", [](Controller& c, const std::string& v) {
       int32_t n;
       if (TryParseInt(v, n) && n >= 0 && n <= 65535) c.SSLPort = n;
     }},
    {"ExceptionDisplayMode", [](Controller& c, const std::string& v) { ApplyWord(v, kDisplayModes, c.ExceptionDisplayMode); }},
    {"SessionTrackingMethod", [](Controller& c, const std::string& v) { ApplyWord(v, kTracking, c.SessionTrackingMethod); }},
    {"ComInitialization", [](Controller& c, const std::string& v) { ApplyWord(v, kComInit, c.ComInitialization); }},
};

}  // namespace

void ApplyServerSettings(TIWServerControllerBase& controller, const std::vector<std::string>& lines) {
  for (const auto& row : kSettings) row.apply(controller, LookupSetting(lines, row.key));
}

void LoadServerSettings(TIWServerControllerBase& controller) {
  auto lines = ReadFileLines(SettingsFilePath());
  if (!lines) return;
  ApplyServerSettings(controller, *lines);
}

}  // namespace mardelle
