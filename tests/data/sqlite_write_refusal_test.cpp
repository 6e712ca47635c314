// A write that the operating system refuses to the SQLite database (the file
// or its folder not writable by the server's user), or a file it cannot open,
// names the file in the server's log; the error itself, which a browser may
// see, does not. The connection is not pooled again, so permissions mended
// later take effect without a restart.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/server_log.h"
#include "data/connection_string.h"
#include "data/data_error.h"
#include "data/sqlite/sqlite_connection.h"

namespace mardelle {
namespace {

namespace fs = std::filesystem;

ConnectionSpec SpecFor(const std::string& file) {
  ConnectionSpec spec;
  spec.provider = "SQLite";
  spec.values = ParseConnectionString("Data Source=" + file);
  return spec;
}

// Runs the update in a child process, as an unprivileged user when the test
// runs as root (root may write anything); returns the error and the log
// lines, one a line.
std::string UpdateInChild(const std::string& file) {
  int out[2];
  if (pipe(out) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    std::string text;
    SetServerLogSink([&text](const std::string& line) { text += "log: " + line + "\n"; });
    try {
      SqliteConnection c(SpecFor(file));
      try {
        c.Execute("UPDATE t SET x = x + 1", {}, 0, false);
        text += "no error\n";
      } catch (const DataError& e) {
        text += std::string("error: ") + e.what() + "\n";
      }
      text += c.Broken() ? "leaves the pool\n" : "stays in the pool\n";
    } catch (const DataError& e) {
      text += std::string("error: ") + e.what() + "\n";
    }
    size_t done = 0;
    while (done < text.size()) {
      ssize_t n = write(out[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(out[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "child failed\n";
  return text;
}

TEST(SqliteWriteRefusal, TheLogNamesTheFileTheErrorDoesNot) {
  struct Case {
    const char* what;
    fs::perms folder, file;
    const char* logged;
  } cases[] = {
      {"file read-only", fs::perms::all, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
       "cannot write"},
      {"folder read-only", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
       fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec), "cannot write"},
      {"file unreadable", fs::perms::all, fs::perms::none, "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char tmpl[] = "/tmp/mardelle-readonly-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const std::string file = (dir / "shop.db").string();
    {
      std::FILE* f = std::fopen(file.c_str(), "w");
      ASSERT_NE(f, nullptr);
      std::fclose(f);
      SqliteConnection setup(SpecFor(file));
      setup.Execute("CREATE TABLE t(x INTEGER)", {}, 0, false);
      setup.Execute("INSERT INTO t VALUES (1)", {}, 0, false);
    }
    // Root's files are another user's to the child; an owner's own file
    // needs its write bits taken away.
    fs::permissions(file, c.file);
    fs::permissions(dir, c.folder);
    std::string result = UpdateInChild(file);
    fs::permissions(dir, fs::perms::all);
    fs::remove_all(dir);

    EXPECT_NE(result.find("error: "), std::string::npos) << result;
    const size_t error = result.find("error: ");
    const std::string errorLine = result.substr(error, result.find('\n', error) - error);
    EXPECT_EQ(errorLine.find(dir.string()), std::string::npos) << result;
    // Once the permissions are mended, the next connection must see them.
    if (std::string(c.logged) == "cannot write") {
      EXPECT_NE(result.find("leaves the pool"), std::string::npos) << result;
    }
    EXPECT_NE(result.find(std::string("log: ") + c.logged + " the database file \"" + file + "\""), std::string::npos)
        << result;
  }
}

}  // namespace
}  // namespace mardelle
