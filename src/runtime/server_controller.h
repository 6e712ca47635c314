#pragma once
// The page runtime's server controller: reads the settings file when it is
// created and gives every session its TUserSession.
#include <string>
#include <vector>

#include "web/server_controller_base.h"

namespace mardelle {

class DesignerServerEvents;
struct RuntimeContext;

class TIWServerController : public TIWServerControllerBase {
 public:
  // The context (the program's folders, caches and designer events) must outlive the controller.
  explicit TIWServerController(const RuntimeContext& context);

  void IWServerControllerBaseCreate();
  void IWServerControllerBaseDestroy();
  void IWServerControllerBaseNewSession(TIWApplication& session);
  void IWServerControllerBaseCloseSession(TIWApplication& session);

  void OnCreate() override { IWServerControllerBaseCreate(); }
  void OnDestroy() override { IWServerControllerBaseDestroy(); }
  void OnNewSession(TIWApplication& session) override { IWServerControllerBaseNewSession(session); }
  void OnCloseSession(TIWApplication& session) override { IWServerControllerBaseCloseSession(session); }

 private:
  // The designer's events when this controller runs its preview server.
  DesignerServerEvents* Designer() const;

  const RuntimeContext& context_;
};

struct SettingsLoad {
  std::string file;                   // the settings file looked for
  bool found = false;                 // false: it was missing or unreadable
  std::vector<std::string> warnings;  // one per value that did not convert
};

// Reads the server settings file (the program's settingsFile) into the controller; a missing or unreadable
// file leaves every property as it was, and so does a value that does not convert.
SettingsLoad LoadServerSettings(TIWServerControllerBase& controller, const std::string& settingsFile);
// The same from lines already read; returns a warning for each value that
// did not convert.
std::vector<std::string> ApplyServerSettings(TIWServerControllerBase& controller,
                                             const std::vector<std::string>& lines);

}  // namespace mardelle
