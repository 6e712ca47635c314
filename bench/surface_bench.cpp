// The design surface: painting a page of 1,000 objects of mixed classes, and
// opening one (read, links resolved, sizes fitted, first paint).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <string>

#include "designer/painting/size_fitting.h"
#include "designer/painting/surface_painter.h"
#include "designer/painting/text_pictures.h"
#include "model/every_class_page.h"  // from tests/
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/page_records.h"
#include "web/control.h"

namespace {

using namespace mardelle;

// Objects of every class round robin, laid out in rows over a 1600 x 1200
// page (overlapping, as on a crowded page); every tenth selected, every
// thirtieth locked as well.
void FillPage(TMainWebForm& page, int count) {
  page.Width = 1600;
  page.Height = 1200;
  test::FillWithEveryClass(page, count);
  for (int i = 0; i < page.ComponentCount(); ++i) {
    Component* c = page.Components(i);
    int32_t left = (i % 25) * 62 + 8, top = (i / 25) * 29 + 8;
    if (auto* control = dynamic_cast<TIWControl*>(c)) {
      control->Left = left;
      control->Top = top;
      control->Width = 60 + (i % 7) * 10;
      control->Height = 21 + (i % 5) * 8;
    } else if (auto* conn = AsPageObject<WebDBConnection>(c)) {
      conn->Left = left;
      conn->Top = top;
    } else if (auto* table = AsPageObject<WebTable>(c)) {
      table->Left = left;
      table->Top = top;
    } else if (auto* query = AsPageObject<WebQuery>(c)) {
      query->Left = left;
      query->Top = top;
    }
    c->SetTag((i % 10 == 0 ? 1 : 0) | (i % 30 == 0 ? 2 : 0));
  }
}

void BM_PaintSurface(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TMainWebForm page;
  FillPage(page, n);
  FitObjectSizes(page);
  QImage picture = ResetSurface(page);
  for (auto _ : state) {
    RepaintSurface(picture, page, SurfaceOptions{true});
    benchmark::DoNotOptimize(picture.constBits());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_FitObjectSizes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TMainWebForm page;
  FillPage(page, n);
  for (auto _ : state) FitObjectSizes(page);
  state.SetItemsProcessed(state.iterations() * n);
}

// cold: the page's text is drawn anew, as when a page is opened the first time.
void OpenPage(benchmark::State& state, bool cold) {
  const int n = static_cast<int>(state.range(0));
  std::string bytes;
  {
    TMainWebForm source;
    FillPage(source, n);
    bytes = source.PageFileBytes().value_or("");
  }
  TMainWebForm page;
  for (auto _ : state) {
    if (cold) ThreadTextPictures().Clear();
    if (!page.LoadPageBytes(bytes)) state.SkipWithError("the page did not load");
    FitObjectSizes(page);
    QImage picture = PaintSurface(page, SurfaceOptions{true});
    benchmark::DoNotOptimize(picture.constBits());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_OpenPage(benchmark::State& state) { OpenPage(state, false); }
void BM_OpenPageCold(benchmark::State& state) { OpenPage(state, true); }

BENCHMARK(BM_PaintSurface)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitObjectSizes)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPage)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPageCold)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Fonts need a GUI application; no display is needed to paint off-screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
