// Memory of many live sessions on one data-entry form, in one process: starts
// SESSIONS sessions on a site's start page (made by mardelle-make-example and
// mardelle-make-form-pages --start Form100), reads VmRSS, then posts the whole
// form once in POSTED of them, as a browser sends it after three edits were
// typed into, the box checked and Save clicked, and reads it again.
//
//   form_session_memory SYSTEM_DIR [SESSIONS=100000] [POSTED=10000]
//
// The server's own session cap is lifted for the count asked for; requests go
// straight to the request cycle, as a host hands them over.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "http_fixture.h"
#include "runtime/runtime_context.h"
#include "runtime/server_controller.h"
#include "runtime/session_page_form.h"
#include "web/web_server.h"

using namespace mardelle;

namespace {

long RssKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: form_session_memory SYSTEM_DIR [SESSIONS=100000] [POSTED=10000]\n");
    return 2;
  }
  const size_t sessions = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100000;
  const size_t posted = std::min(sessions, argc > 3 ? std::strtoul(argv[3], nullptr, 10) : size_t{10000});
  RuntimeContext context(HostMode::Standalone, ProgramFolders(argv[1]));
  TIWServerController controller(context);
  controller.OnCreate();
  WebServer server(controller, SessionPageForms(context));
  server.MaxSessions = sessions + 1;
  server.MaxSessionsPerAddress = sessions + 1;  // every session comes from one address

  WebRequest get;
  get.method = "GET";
  get.path = "/";
  get.clientAddress = "127.0.0.1";
  struct Visitor {
    std::string action, token, seq;
  };
  std::vector<Visitor> visitors;
  visitors.reserve(sessions);
  // The first session builds what every later one shares.
  const long start = RssKb();
  for (size_t i = 0; i < sessions; ++i) {
    test::Rendered page(server.Handle(get).body);
    if (page.token.empty()) {
      std::fprintf(stderr, "session %zu got no page\n", i);
      return 1;
    }
    visitors.push_back({page.action, page.token, page.seq});
  }
  const long idle = RssKb();
  std::printf("%zu sessions: VmRSS %ld kB -> %ld kB, %.2f kB per idle session (visitor list included)\n", sessions,
              start, idle, double(idle - start) / double(sessions));

  WebRequest post;
  post.method = "POST";
  post.contentType = "application/x-www-form-urlencoded";
  post.clientAddress = "127.0.0.1";
  // Every edit of Form100 but the three typed into, the list's choice and the box.
  std::string rest;
  for (int f = 4; f <= 100; ++f) {
    char field[32];
    std::snprintf(field, sizeof field, "&F%03d=Value+%03d", f, f);
    rest += field;
  }
  rest += "&Country=2&Agree=on";
  size_t failed = 0;
  for (size_t i = 0; i < posted; ++i) {
    const Visitor& v = visitors[i];
    post.path = v.action;
    post.body = "__token=" + v.token + "&__seq=" + v.seq + "&__event=Save&__eventarg=&__focus=&F001=own+" +
                std::to_string(i) + "&F002=x&F003=y" + rest;
    std::string body = server.Handle(post).body;
    if (body.find("own " + std::to_string(i) + "\"") == std::string::npos) ++failed;
  }
  const long after = RssKb();
  std::printf("%zu of them posted once: VmRSS %ld kB, %.2f kB more per posting session; %zu posts not applied\n",
              posted, after, posted ? double(after - idle) / double(posted) : 0.0, failed);
  std::printf("%zu live sessions in this process\n", server.SessionCount());
  return failed ? 1 : 0;
}
