#pragma once
// A pages folder served by the stand-alone host in this process, and a
// browser-like client that follows one session's page from post to post.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "model/main_web_form.h"
#include "server_context.h"
#include "text_between.h"
#include "runtime/server_controller.h"
#include "runtime/session_page_form.h"
#include "hosts/standalone/standalone_host.h"
#include "web/web_server.h"

namespace mardelle::test {

namespace fs = std::filesystem;

// A folder under /tmp that goes away with the object.
struct TempFolder {
  fs::path path;
  explicit TempFolder(const std::string& what) {
    std::string tmpl = (fs::temp_directory_path() / ("mard-" + what + "-XXXXXX")).string();
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// The stand-alone host over a system folder whose pages folder holds the
// given default page.
class ServedSite {
 public:
  ServedSite(const fs::path& systemDir, TMainWebForm& defaultPage) : program_(systemDir.string()) {
    fs::path pages = systemDir / "pages";
    fs::create_directories(pages);
    std::ofstream(systemDir / "MardServer.ini", std::ios::binary)
        << "PagesDir=" << pages.string() << "\r\nPort=0\r\nBoundIP=127.0.0.1\r\n";
    std::ofstream(pages / "DefaultPage.ini", std::ios::binary) << "Start.pag\r\n";
    saved_ = defaultPage.SavePageFile((pages / "Start.pag").string());
    program_.controller.OnCreate();
    server_ = std::make_unique<WebServer>(program_.controller, program_.Forms());
    host_ = std::make_unique<StandaloneHost>(*server_);
    host_->Start();
  }
  ~ServedSite() {
    host_->Stop();
    server_->EndAllSessions();
    program_.controller.OnDestroy();
  }
  bool PageSaved() const { return saved_; }
  RuntimeContext& Context() { return program_.context; }
  int Port() const { return host_->Port(); }

 private:
  bool saved_ = false;
  test::ServerProgram program_;
  std::unique_ptr<WebServer> server_;
  std::unique_ptr<StandaloneHost> host_;
};

// One browser session: starts on the default page and posts events of the
// page it was shown last. Every request is bounded by the read timeout.
class Browser {
 public:
  explicit Browser(int port, int readTimeoutSec = 30) : client_("127.0.0.1", port) {
    client_.set_connection_timeout(5);
    client_.set_read_timeout(readTimeoutSec);
    client_.set_write_timeout(30);
  }
  bool Start() { return Keep(client_.Get("/")); }
  bool Click(const std::string& control) {
    return Keep(client_.Post(action_.c_str(), "__token=" + token_ + "&__seq=" + seq_ + "&__event=" + control,
                             "application/x-www-form-urlencoded"));
  }
  bool Upload(const std::string& fileControl, const std::string& fileName, const std::string& bytes,
              const std::string& button) {
    httplib::MultipartFormDataItems items = {{"__token", token_, "", ""},
                                             {"__seq", seq_, "", ""},
                                             {"__event", button, "", ""},
                                             {fileControl, bytes, fileName, "application/octet-stream"}};
    return Keep(client_.Post(action_.c_str(), items));
  }
  // The page's data block: {"alerts":[...]}.
  const std::string& Data() const { return data_; }
  bool NoAlerts() const { return data_ == "{\"alerts\":[]}"; }
  const std::string& Body() const { return body_; }

 private:
  bool Keep(const httplib::Result& r) {
    if (!r || r->status != 200) {
      body_.clear();
      data_ = r ? "HTTP " + std::to_string(r->status) : "no response: " + httplib::to_string(r.error());
      return false;
    }
    body_ = r->body;
    action_ = Between(body_, "action=\"", "\"");
    token_ = Between(body_, "name=\"__token\" value=\"", "\"");
    seq_ = Between(body_, "name=\"__seq\" value=\"", "\"");
    data_ = Between(body_, "id=\"MardData\">", "</script>");
    return !action_.empty() && !token_.empty() && !seq_.empty();
  }
  httplib::Client client_;
  std::string action_, token_, seq_, data_, body_;
};

}  // namespace mardelle::test
