#include "designer/app/desktop_url_opener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "designer/user_prompts.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

namespace {

// xdg-open's exit codes.
struct LauncherExit {
  int code;
  const char* why;
};
constexpr LauncherExit kLauncherExits[] = {
    {1, "xdg-open: error in its command line"},
    {2, "xdg-open: the file does not exist"},
    {3, "xdg-open: no program to open it was found"},
    {4, "xdg-open: the program meant to open it failed"},
};
}  // namespace

std::string LauncherFailure(int exitCode, bool crashed) {
  if (crashed) return "xdg-open ended abnormally";
  for (const LauncherExit& e : kLauncherExits)
    if (e.code == exitCode) return e.why;
  return "xdg-open ended with code " + std::to_string(exitCode);
}

DesktopUrlOpener::DesktopUrlOpener(UserPrompts& prompts) : prompts_(prompts) {}

DesktopUrlOpener::~DesktopUrlOpener() {
  // Nothing is told any more. Ending xdg-open leaves a browser it started running.
  for (QProcess* p : launchers_.findChildren<QProcess*>()) {
    p->disconnect();
    p->kill();
    p->waitForFinished();
  }
}

bool DesktopUrlOpener::Open(const QString& argument, const std::string& target, bool isFile) {
  const QString launcher = QStandardPaths::findExecutable("xdg-open");
  if (launcher.isEmpty()) return QDesktopServices::openUrl(isFile ? QUrl::fromLocalFile(argument) : QUrl(argument));
  auto* p = new QProcess(&launchers_);
  p->setProgram(launcher);
  p->setArguments({argument});
  // No pipes: a browser that outlives the designer never writes into a closed one.
  p->setStandardInputFile(QProcess::nullDevice());
  p->setStandardOutputFile(QProcess::nullDevice());
  p->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(p, &QProcess::finished, p, [this, p, target, isFile](int code, QProcess::ExitStatus status) {
    p->deleteLater();
    const bool crashed = status == QProcess::CrashExit;
    if (!crashed && code == 0) return;
    prompts_.Tell(NotOpenedText(target, isFile, LauncherFailure(code, crashed)), "Error", PromptIcon::Warning);
  });
  p->start();
  if (p->waitForStarted()) return true;
  delete p;
  return false;
}

int DesktopUrlOpener::LaunchersRunning() const {
  int n = 0;
  for (QProcess* p : launchers_.findChildren<QProcess*>()) n += p->state() != QProcess::NotRunning;
  return n;
}

bool DesktopUrlOpener::OpenAddress(const std::string& url) {
  QUrl u(qt::ToQString(url), QUrl::StrictMode);
  const QString scheme = u.scheme().toLower();
  if (!u.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto")) return false;
  return Open(u.toString(QUrl::FullyEncoded), url, false);
}

bool DesktopUrlOpener::OpenLocalFile(const std::string& path) { return Open(qt::ToQString(path), path, true); }

}  // namespace mardelle
