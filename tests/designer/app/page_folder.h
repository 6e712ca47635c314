#pragma once
// A temporary pages folder with page files written by the page model.
#include <QTemporaryDir>
#include <QtTest>
#include <string>

#include "core/atomic_file.h"
#include "core/paths.h"
#include "core/settings_file.h"
#include "model/main_web_form.h"

namespace mardelle::test {

class PageFolder {
 public:
  PageFolder() { QVERIFY(dir_.isValid()); }
  std::string Path() const { return dir_.path().toStdString(); }
  std::string File(const std::string& name) const { return JoinPath(Path(), name); }

  // A page file holding an empty page titled title.
  void AddPage(const std::string& fileName, const std::string& title = "") {
    TMainWebForm page;
    page.Title = title.empty() ? fileName : title;
    QVERIFY(page.SavePageFile(File(fileName)));
  }
  void Write(const std::string& fileName, const std::string& bytes) { WriteFileAtomic(File(fileName), bytes); }
  std::string Read(const std::string& fileName) const { return ReadWholeFile(File(fileName)).value_or("<missing>"); }
  bool Has(const std::string& fileName) const { return FileExists(File(fileName)); }

 private:
  QTemporaryDir dir_;
};

}  // namespace mardelle::test
