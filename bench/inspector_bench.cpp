// The object inspector: showing the rows of the data grid, the class with
// the most rows, after a click has selected it, up to the painted grid.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>

#include <optional>
#include <string>

#include "inspector/property_editors.h"
#include "inspector/property_form.h"
#include "model/main_web_form.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/text_input_objects.h"
#include "model/properties/property_grid.h"

namespace {

using namespace mardelle;

class NoDesigner : public InspectorDesigner {
 public:
  std::string PageNames() override { return {}; }
  void SelectObjectByName(const std::string&) override {}
  void ShowError(const std::string&) override {}
};

class NoEditors : public PropertyEditors {
 public:
  bool EditWebColor(int32_t&) override { return false; }
  bool EditWebFont(TIWFont*) override { return false; }
  bool EditMemo(std::string&) override { return false; }
  std::optional<std::string> OpenFile(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

template <class C>
C* Add(TMainWebForm& page, const std::string& name) {
  auto* o = new C(&page);
  o->SetName(name);
  o->SetParent(&page);
  return o;
}

// One iteration: the edit's rows are shown (not timed), then the data
// grid's rows are shown, and with paint the grid is painted.
void ShowDataGridRows(benchmark::State& state, bool paint) {
  TMainWebForm page;
  auto* grid = Add<WebDBGrid>(page, "DBGrid1");
  auto* edit = Add<WebEdit>(page, "Edit1");
  NoDesigner designer;
  NoEditors editors;
  TPropertyForm form(&page, designer, editors, nullptr, "/tmp");
  form.show();
  form.LoadObjectList(&page);
  for (auto _ : state) {
    state.PauseTiming();
    form.ShowObject(edit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
    form.ShowObject(grid);
    if (paint) form.Grid()->viewport()->repaint();
  }
  state.counters["rows"] = form.Rows().RowCount();
}
void BM_ShowDataGridRows(benchmark::State& state) { ShowDataGridRows(state, false); }
void BM_ShowAndPaintDataGridRows(benchmark::State& state) { ShowDataGridRows(state, true); }
BENCHMARK(BM_ShowDataGridRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowAndPaintDataGridRows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
