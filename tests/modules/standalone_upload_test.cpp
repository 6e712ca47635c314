// The stand-alone host hands uploads to the request cycle in the same list
// as the module hosts.
#include <gtest/gtest.h>
#include <httplib.h>

#include <random>

#include "text_between.h"
#include "web/server_controller_base.h"
#include "web/app_form.h"
#include "web/application.h"
#include "web/control.h"
#include "hosts/standalone/standalone_host.h"
#include "web/web_server.h"

using namespace mardelle;

namespace {

class UploadProbe : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::vector<UploadedFile> Files;
  std::string Value;
  bool IsEditable() const override { return true; }
  void ApplyPostedValues(const FormValues& v) override { Value = FirstValue(v, Name()); }
  void ApplyUploadedFiles(const std::vector<UploadedFile>& f) override { Files = f; }
};

TEST(StandaloneUpload, ArrivesByteIdenticalBesideThePlainFields) {
  TIWServerControllerBase controller;
  controller.Port = 0;
  WebServer server(controller, [](TIWApplication& s) {
    auto form = std::make_unique<TIWAppForm>(&s);
    auto* probe = new UploadProbe(form.get());
    probe->SetName("Probe1");
    probe->SetParent(form.get());
    return form;
  });
  StandaloneHost host(server);
  host.Start();
  httplib::Client client("127.0.0.1", host.Port());
  auto first = client.Get("/");
  ASSERT_TRUE(first);
  std::string action = test::Between(first->body, "action=\"", "\"");
  ASSERT_FALSE(action.empty()) << first->body;
  auto session = server.FindSession(action.substr(action.rfind('/') + 1));
  ASSERT_TRUE(session);
  std::string token = session->Token, seq = std::to_string(session->RenderSeq);

  std::string bytes(200 * 1024, '\0');
  std::mt19937 gen(3);
  for (auto& c : bytes) c = static_cast<char>(gen());
  httplib::MultipartFormDataItems items = {
      {"__token", token, "", ""}, {"__seq", seq, "", ""}, {"Probe1", "typed", "", ""},
      {"Upload1", bytes, "photo.bin", "application/octet-stream"}};
  auto res = client.Post(action.c_str(), items);
  ASSERT_TRUE(res);
  auto* probe = dynamic_cast<UploadProbe*>(session->MainForm()->FindComponentExact("Probe1"));
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->Value, "typed");
  ASSERT_EQ(probe->Files.size(), 1u);
  EXPECT_EQ(probe->Files[0].fieldName, "Upload1");
  EXPECT_EQ(probe->Files[0].fileName, "photo.bin");
  EXPECT_EQ(probe->Files[0].contentType, "application/octet-stream");
  EXPECT_TRUE(probe->Files[0].bytes == bytes);
  host.Stop();
}

}  // namespace
