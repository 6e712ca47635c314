#pragma once
// Connects the Server menu, the two preview commands and Deploy to the
// preview server and the deployment, and keeps the status bar's server state
// and session count. The count changes on the server's threads; its text is
// set here, on the window's thread.
#include <QObject>
#include <memory>
#include <string>

#include "designer/app/preview_server_control.h"
#include "designer/preview/preview_commands.h"

namespace mardelle {

class PreviewServer;
class ServerStatus;
class MainWindow;
class UrlOpener;
class UserPrompts;

class PreviewWiring : public QObject, public PreviewServerControl, private PreviewPages {
 public:
  // startTickMs: the start question's countdown tick (100 ms for the user).
  PreviewWiring(MainWindow& window, UserPrompts& prompts, UrlOpener& urls, int startTickMs = 100);
  ~PreviewWiring() override;

  // The question at the first show; starts the server when it says so.
  void OfferStart();
  // "Start Server(Stand Alone)": starts in the background.
  void StartServer();

  // PreviewServerControl
  bool IsRunning() const override;
  void Stop() override;

  // The address of the running server ("" while it is not running).
  const std::string& ServerUrl() const { return serverUrl_; }
  ServerStatus& Status() { return *status_; }

 private:
  // PreviewPages, over the window's page list.
  bool HasSelectedPage() const override;
  bool SelectedIsDefault() const override;
  bool MakeSelectedDefault() override;
  bool Modified() const override;
  bool Save() override;
  bool OfferSave() override;

  void Started(int port, const std::string& url);
  void Failed(const std::string& message);

  MainWindow& window_;
  UserPrompts& prompts_;
  UrlOpener& urls_;
  int startTickMs_;
  std::string serverUrl_;
  std::unique_ptr<ServerStatus> status_;
  std::unique_ptr<PreviewServer> server_;
};

}  // namespace mardelle
