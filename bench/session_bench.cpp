// Figures for the request cycle: new sessions per second on the default page,
// and postbacks per second of one session.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "model/main_web_form.h"
#include "runtime/runtime_context.h"
#include "runtime/server_controller.h"
#include "runtime/session_page_form.h"
#include "web/web_server.h"

namespace fs = std::filesystem;
using namespace mardelle;

namespace {

// A system folder with a settings file and a default page, removed at exit.
struct Fixture {
  fs::path dir = fs::temp_directory_path() / ("mard-bench-" + std::to_string(getpid()));
  RuntimeContext context{HostMode::Standalone, ProgramFolders(dir.string())};
  TIWServerController controller{context};
  std::unique_ptr<WebServer> server;

  Fixture() {
    fs::create_directories(dir / "pages");
    // Every session comes from one address.
    std::ofstream(dir / "MardServer.ini") << "PagesDir=" << (dir / "pages").string() << "\r\nMaxSessionsPerAddress=1000000\r\n";
    std::ofstream(dir / "pages" / "DefaultPage.ini") << "Home.pag\r\n";
    TMainWebForm page;
    page.Title = "Benchmark page";
    page.ExtraHeader = {"<meta name=\"robots\" content=\"noindex\">"};
    page.HiddenFields = {"origin=bench"};
    page.SavePageFile((dir / "pages" / "Home.pag").string());
    controller.OnCreate();
    server = std::make_unique<WebServer>(controller, SessionPageForms(context));
  }
  ~Fixture() {
    server.reset();
    fs::remove_all(dir);
  }
};

void BM_NewSession(benchmark::State& state) {
  Fixture f;
  WebRequest get;
  get.method = "GET";
  get.path = "/";
  get.clientAddress = "127.0.0.1";
  for (auto _ : state) {
    WebResponse r = f.server->Handle(get);
    benchmark::DoNotOptimize(r.body.data());
    if (f.server->SessionCount() >= 5000) {
      state.PauseTiming();
      f.server->EndAllSessions();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("sessions");
}
BENCHMARK(BM_NewSession)->UseRealTime();

void BM_Postback(benchmark::State& state) {
  Fixture f;
  WebRequest get;
  get.method = "GET";
  get.path = "/";
  get.clientAddress = "127.0.0.1";
  WebResponse first = f.server->Handle(get);
  std::smatch m;
  std::regex_search(first.body, m, std::regex("action=\"([^\"]*)\""));
  std::string action = m[1];
  std::regex_search(first.body, m, std::regex("name=\"__token\" value=\"([0-9a-f]+)\""));
  std::string token = m[1];
  uint64_t seq = 1;
  for (auto _ : state) {
    WebRequest post;
    post.method = "POST";
    post.path = action;
    post.contentType = "application/x-www-form-urlencoded";
    post.body = "__token=" + token + "&__seq=" + std::to_string(seq++);
    post.clientAddress = "127.0.0.1";
    WebResponse r = f.server->Handle(post);
    benchmark::DoNotOptimize(r.body.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("postbacks");
}
BENCHMARK(BM_Postback)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
