#include "host_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace mardelle::test {

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

namespace {

bool Connects(const std::string& address, int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, address.c_str(), &a.sin_addr);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// A world-readable copy of a program, so it runs from the test's folder.
fs::path CopyProgram(const fs::path& from, const fs::path& dir) {
  fs::path to = dir / from.filename();
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec);
  return to;
}

}  // namespace

HostProcess::HostProcess(HostKind kind, fs::path dir) : kind_(kind), dir_(std::move(dir)) {
  fs::permissions(dir_, fs::perms::all);
  Module = kind == HostKind::Apache ? MARDDSO_PATH : MARDIIS_PATH;
  program_ = CopyProgram(kind == HostKind::Apache ? "/usr/sbin/apache2" : EXTENSION_HOST_PATH, dir_);
}

HostProcess::~HostProcess() { Stop(); }

std::string HostProcess::Log() const {
  return ReadText(dir_ / (kind_ == HostKind::Apache ? "error.log" : "host.log"));
}

std::string HostProcess::ErrFile() const { return ReadText(program_.string() + ".err"); }

bool HostProcess::Start() {
  port_ = WantedPort ? WantedPort : FreeLoopbackPort();
  std::vector<std::string> args{program_.string()};
  if (kind_ == HostKind::Apache) {
    std::string base = fs::path(Module).stem().string();
    for (auto& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::ostringstream conf;
    conf << "ServerRoot " << dir_.string() << "\n"
         << "Listen " << Address << ":" << port_ << "\n"
         << "LoadModule mpm_" << Mpm << "_module /usr/lib/apache2/modules/mod_mpm_" << Mpm << ".so\n"
         << "LoadModule authz_core_module /usr/lib/apache2/modules/mod_authz_core.so\n"
         << "LoadModule IWDSOProject_module " << Module << "\n"
         << "ServerName localhost\n"
         << "PidFile " << (dir_ / "httpd.pid").string() << "\n"
         << "ErrorLog " << (dir_ / "error.log").string() << "\n"
         << "LogLevel info\n"
         << "GracefulShutdownTimeout 5\n";
    if (geteuid() == 0) {
      // As root Apache needs an existing user for its children.
      const passwd* pw = getpwnam("www-data");
      if (!pw) pw = getpwnam("nobody");
      const group* gr = pw ? getgrgid(pw->pw_gid) : nullptr;
      if (pw && gr) conf << "User " << pw->pw_name << "\nGroup " << gr->gr_name << "\n";
    }
    if (Mpm != "prefork")
      conf << "ServerLimit 1\nStartServers 1\nThreadsPerChild 16\nMaxRequestWorkers 16\n"
           << "MinSpareThreads 1\nMaxSpareThreads 16\n";
    conf << "<Location " << Location << ">\n  SetHandler " << base << "-handler\n</Location>\n";
    WriteText(dir_ / "httpd.conf", conf.str());
    args.insert(args.end(), {"-f", (dir_ / "httpd.conf").string(), "-DFOREGROUND"});
  } else {
    args.insert(args.end(), {Module, std::to_string(port_)});
  }

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    std::string key = kv.substr(0, kv.find('='));
    if (key != "MARDELLE_SYSTEM_DIR" && key != "MARDELLE_FAIL_START" && !Env.count(key)) env.push_back(kv);
  }
  env.push_back("MARDELLE_SYSTEM_DIR=" + dir_.string());
  for (auto& [k, v] : Env) env.push_back(k + "=" + v);

  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string logPath = (dir_ / "host.log").string();

  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);  // one group, so a stop reaches the server's children too
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(log, 1);
    dup2(log, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  setpgid(pid_, pid_);
  return WaitUntilServing();
}

bool HostProcess::WaitUntilServing() {
  for (int i = 0; i < 200; ++i) {
    if (Connects(kind_ == HostKind::Apache ? Address : "127.0.0.1", port_)) return true;
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

pid_t HostProcess::ServingPid() const {
  if (pid_ <= 0 || kind_ != HostKind::Apache) return pid_;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // "pid (comm) state ppid ...": the name may hold blanks, the ")" ends it.
    const std::string stat = ReadText(entry.path() / "stat");
    const size_t end = stat.rfind(')');
    if (end == std::string::npos) continue;
    std::istringstream rest(stat.substr(end + 1));
    std::string state;
    pid_t parent = 0;
    if (rest >> state >> parent && parent == pid_) return static_cast<pid_t>(std::stol(name));
  }
  return -1;
}

bool HostProcess::GracefulRestart() {
  if (pid_ <= 0) return false;
  // Apache says so each time a generation of children starts: after the
  // signal, once more than before.
  const auto generations = [this] {
    const std::string log = Log(), mark = "resuming normal operations";
    size_t n = 0;
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) ++n;
    return n;
  };
  const size_t before = generations();
  kill(pid_, SIGUSR1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (generations() == before) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WaitUntilServing();
}

void HostProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    gone = waitpid(pid_, &status, WNOHANG) == pid_;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Whatever is left of the group goes now.
  kill(-pid_, SIGKILL);
  if (!gone) waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace mardelle::test
