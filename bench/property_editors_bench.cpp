// The database objects' editors: the fields editor opening on a table of
// 200 columns, and the data preview of a 1,000,000-row SQLite table showing
// its first rows and scrolling to the end (with the memory it holds).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "inspector/dialogs/data_preview_dialog.h"
#include "inspector/dialogs/dialog_services.h"
#include "inspector/dialogs/fields_dialog.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/properties/editors/fields_editor.h"

namespace {

using namespace mardelle;

class NoServices : public DialogServices {
 public:
  void ShowMessage(QWidget*, const std::string&, const std::string&, Icon) override {}
  int RunModal(QDialog&) override { return 0; }
  std::string ChooseLines(QWidget*, const std::string&, const std::string&) override { return ""; }
  bool EditWebFont(QWidget*, TIWFont&) override { return false; }
  std::optional<std::string> ChooseDataLinkFile(QWidget*, const std::string&) override { return std::nullopt; }
};

std::string DbFile() {
  static const std::string file = "/tmp/mardelle-editors-bench-" + std::to_string(getpid()) + ".db";
  static bool made = false;
  if (made) return file;
  std::remove(file.c_str());
  sqlite3* h = nullptr;
  sqlite3_open(file.c_str(), &h);
  std::string wide = "CREATE TABLE wide (c0 INTEGER PRIMARY KEY";
  for (int i = 1; i < 200; ++i) wide += ", c" + std::to_string(i) + (i % 3 ? " VARCHAR(20)" : " INTEGER");
  sqlite3_exec(h, (wide + ")").c_str(), nullptr, nullptr, nullptr);
  sqlite3_exec(h,
               "CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(30), amount DOUBLE, day DATE);"
               "INSERT INTO big WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000000) "
               "SELECT i, 'name ' || i, i * 0.25, '2026-12-12' FROM c;",
               nullptr, nullptr, nullptr);
  sqlite3_close(h);
  made = true;
  return file;
}

struct Page {
  TMainWebForm form;
  WebDBConnection* conn;
  Page() : conn(new WebDBConnection(&form)) {
    conn->SetName("Conn");
    conn->SetConnectionString("Provider=SQLite;Data Source=" + DbFile());
  }
  WebTable* Table(const std::string& name) {
    auto* t = new WebTable(&form);
    t->SetConnection(conn);
    t->SetTableName(name);
    return t;
  }
};

long RssKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
  return 0;
}

// The editor on a table with 200 persistent fields: made, listed and shown.
void BM_FieldsEditorOpen200(benchmark::State& state) {
  Page page;
  WebTable* wide = page.Table("wide");
  FieldsEditor adder(*wide);
  adder.AddFields(adder.OfferList());
  NoServices services;
  for (auto _ : state) {
    FieldsDialog dialog(&page.form, *wide, services);
    dialog.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(dialog.List()->topLevelItemCount());
  }
}
BENCHMARK(BM_FieldsEditorOpen200)->Unit(benchmark::kMillisecond);

// Add Field on the same table: the 200 columns described and all added.
void BM_FieldsAddAll200(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    WebTable* wide = page.Table("wide");
    FieldsEditor editor(*wide);
    editor.AddFields(editor.OfferList());
    benchmark::DoNotOptimize(wide->Fields().Count());
    state.PauseTiming();
    delete wide;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FieldsAddAll200)->Unit(benchmark::kMillisecond);

// The preview opened on the 1,000,000-row table until its first rows are painted.
void BM_PreviewFirstRows(benchmark::State& state) {
  Page page;
  WebTable* big = page.Table("big");
  for (auto _ : state) {
    DataPreviewDialog dialog(*big);
    dialog.show();
    dialog.Grid()->viewport()->repaint();
    QApplication::processEvents();
    benchmark::DoNotOptimize(dialog.Model()->Rows().PagesRead());
  }
}
BENCHMARK(BM_PreviewFirstRows)->Unit(benchmark::kMillisecond);

// Scrolling the preview from the first row to the last in 200 steps,
// painting each; the counters give the resident memory it added.
void BM_PreviewScrollToEnd(benchmark::State& state) {
  Page page;
  WebTable* big = page.Table("big");
  long before = 0, peak = 0;
  for (auto _ : state) {
    before = RssKb("VmRSS:");
    peak = before;
    DataPreviewDialog dialog(*big);
    dialog.show();
    QScrollBar* bar = dialog.Grid()->verticalScrollBar();
    for (int step = 0; step <= 200; ++step) {
      bar->setValue(static_cast<int>(int64_t{bar->maximum()} * step / 200));
      dialog.Grid()->viewport()->repaint();
      QApplication::processEvents();
      peak = std::max(peak, RssKb("VmRSS:"));
    }
    benchmark::DoNotOptimize(dialog.Model()->Rows().PagesRead());
  }
  state.counters["rss_added_MB"] = static_cast<double>(peak - before) / 1024.0;
  state.counters["rss_peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_PreviewScrollToEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  DbFile();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(DbFile().c_str());
  return 0;
}
