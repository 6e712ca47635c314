// The desktop's opener: an xdg-open that fails after the command returned
// (a browser that cannot start) is told, with the address to open by hand.
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "core/paths.h"
#include "core/settings_file.h"
#include "designer/app/desktop_url_opener.h"
#include "designer/scripted_prompts.h"

using namespace mardelle;
using namespace mardelle::test;

class DesktopUrlOpenerTest : public QObject {
  Q_OBJECT
 private slots:
  void aLauncherThatFailsIsToldWithTheAddress() {
    struct Case {
      const char* what;
      bool file;
      std::string target;
      int exit;
      std::vector<std::string> texts;
    };
    const std::string url = "http://127.0.0.1:8000/";
    const Case cases[] = {
        {"works", false, url, 0, {}},
        {"browser fails", false, url, 4,
         {"The desktop could not open the address (xdg-open: the program meant to open it failed).\n\n"
          "Open it by hand in a browser:\n" + url}},
        {"no browser", false, url, 3,
         {"The desktop could not open the address (xdg-open: no program to open it was found).\n\n"
          "Open it by hand in a browser:\n" + url}},
        {"help page", true, "/opt/mardelle/Mardelle.html", 9,
         {"The desktop could not open the file (xdg-open ended with code 9).\n\n"
          "Open it by hand:\n/opt/mardelle/Mardelle.html"}},
    };
    for (const Case& c : cases) {
      QTemporaryDir bin;
      const std::string opened = JoinPath(bin.path().toStdString(), "opened.txt");
      const std::string launcher = JoinPath(bin.path().toStdString(), "xdg-open");
      std::ofstream(launcher) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >'" << opened << "'\nexit " << c.exit << "\n";
      QVERIFY(QFile::setPermissions(QString::fromStdString(launcher), QFile::ReadOwner | QFile::ExeOwner));
      // Only this launcher is found.
      qputenv("PATH", bin.path().toLocal8Bit());

      ScriptedPrompts prompts;
      DesktopUrlOpener opener(prompts);
      QVERIFY2(c.file ? opener.OpenLocalFile(c.target) : opener.OpenAddress(c.target), c.what);
      QTRY_COMPARE(opener.LaunchersRunning(), 0);
      QTRY_COMPARE(prompts.Texts(), c.texts);
      QCOMPARE(ReadWholeFile(opened).value_or(""), c.target + "\n");
      for (const auto& s : prompts.shown) QCOMPARE(s.caption, std::string("Error"));
    }
  }

  void onlyWebAndMailAddressesReachTheLauncher() {
    QTemporaryDir bin;
    const std::string opened = JoinPath(bin.path().toStdString(), "opened.txt");
    const std::string launcher = JoinPath(bin.path().toStdString(), "xdg-open");
    std::ofstream(launcher) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" << opened << "'\n";
    QVERIFY(QFile::setPermissions(QString::fromStdString(launcher), QFile::ReadOwner | QFile::ExeOwner));
    qputenv("PATH", bin.path().toLocal8Bit());
    ScriptedPrompts prompts;
    DesktopUrlOpener opener(prompts);
    for (const char* refused : {"ftp://example/", "file:///etc/passwd", "javascript:alert(1)", "not an address"})
      QVERIFY2(!opener.OpenAddress(refused), refused);
    QVERIFY(opener.OpenAddress("mailto:support@mardelle.example"));
    QTRY_COMPARE(opener.LaunchersRunning(), 0);
    QCOMPARE(ReadWholeFile(opened).value_or(""), std::string("mailto:support@mardelle.example\n"));
    QVERIFY(prompts.shown.empty());
  }
};

QTEST_MAIN(DesktopUrlOpenerTest)
#include "desktop_url_opener_test.moc"
