// Editing on the design surface: one drag step of a large selection from
// the mouse event to the finished picture, and Select All and Delete on a
// page of 1,000 objects.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <array>
#include <memory>
#include <string>

#include "designer/editing/create_web_object.h"
#include "designer/editing/edit_commands.h"
#include "designer/editing/page_document.h"
#include "designer/editing/surface_editor.h"
#include "designer/painting/size_fitting.h"
#include "designer/painting/surface_painter.h"
#include "model/main_web_form.h"

namespace {

using namespace mardelle;

// The palette's classes, placed in rows on a 1,600 x 1,200 page; the first
// `selected` objects stay selected.
void FillPage(TMainWebForm& page, int count, int selected) {
  constexpr std::array<int32_t, 12> kCodes{1, 2, 4, 6, 5, 14, 10, 11, 27, 30, 22, 39};
  page.Width = 1600;
  page.Height = 1200;
  for (int i = 0; i < count; ++i) {
    Component* c = CreateWebObject(page, kCodes[static_cast<size_t>(i) % kCodes.size()], (i % 40) * 40,
                                   (i / 40) * 48);
    c->SetTag(i < selected ? 1 : 0);
  }
}

// One mouse step while 200 selected objects are dragged. With paint, the
// step ends with the whole picture painted again, as the surface does.
void DragStep(benchmark::State& state, bool paint) {
  TMainWebForm page;
  FillPage(page, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  FitObjectSizes(page);
  QImage picture = PaintSurface(page, SurfaceOptions{});
  SurfaceEditor editor(page);
  // The first object is selected: grab its body.
  editor.MousePress({5, 5}, MouseButton::Left, {});
  if (editor.Mode() != MouseMode::Dragging) state.SkipWithError("the press did not start a drag");
  int64_t x = 5;
  for (auto _ : state) {
    x += (x & 1) ? -1 : 1;  // back and forth by one pixel
    editor.MouseMove({x, 5}, {});
    if (paint) RepaintSurface(picture, page, SurfaceOptions{});
    benchmark::DoNotOptimize(picture.constBits());
  }
}
void BM_DragStep(benchmark::State& state) { DragStep(state, false); }
void BM_DragStepWithPicture(benchmark::State& state) { DragStep(state, true); }
BENCHMARK(BM_DragStep)->Args({1000, 200})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepWithPicture)->Args({1000, 200})->Unit(benchmark::kMillisecond);

// A view of the document as the window is one: it paints the picture again
// after each change it hears of, and counts them.
class PaintingView : public DocumentListener {
 public:
  PaintingView(const TMainWebForm& page, QImage& picture, bool paint) : page_(page), picture_(picture), paint_(paint) {}
  void DocumentChanged(const PageChange&) override {
    ++changes;
    if (paint_) RepaintSurface(picture_, page_, SurfaceOptions{});
  }
  int64_t changes = 0;

 private:
  const TMainWebForm& page_;
  QImage& picture_;
  bool paint_;
};

// The same step on the designer's document, whose view repaints (or only
// counts) what the step reports.
void DragStepInDocument(benchmark::State& state, bool paint) {
  PageDocument document;
  TMainWebForm& page = document.Page();
  FillPage(page, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  FitObjectSizes(page);
  QImage picture = PaintSurface(page, SurfaceOptions{});
  PaintingView view(page, picture, paint);
  document.AddListener(&view);
  SurfaceEditor editor(page);
  editor.MousePress({5, 5}, MouseButton::Left, {});
  if (editor.Mode() != MouseMode::Dragging) state.SkipWithError("the press did not start a drag");
  int64_t x = 5;
  for (auto _ : state) {
    x += (x & 1) ? -1 : 1;
    editor.MouseMove({x, 5}, {});
    benchmark::DoNotOptimize(picture.constBits());
  }
  if (view.changes < static_cast<int64_t>(state.iterations())) state.SkipWithError("a step went unheard");
}
void BM_DragStepInDocument(benchmark::State& state) { DragStepInDocument(state, false); }
void BM_DragStepInDocumentWithPicture(benchmark::State& state) { DragStepInDocument(state, true); }
BENCHMARK(BM_DragStepInDocument)->Args({1000, 200})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepInDocumentWithPicture)->Args({1000, 200})->Unit(benchmark::kMillisecond);

void BM_SelectAll(benchmark::State& state) {
  TMainWebForm page;
  const int n = static_cast<int>(state.range(0));
  FillPage(page, n, n);
  for (auto _ : state) {
    state.PauseTiming();
    InversionSelect(page);  // none selected
    state.ResumeTiming();
    SelectAll(page);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SelectAll)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_DeleteAll(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<TMainWebForm>();
    FillPage(*page, n, n);
    state.ResumeTiming();
    DeleteSelected(*page);
    benchmark::ClobberMemory();
    state.PauseTiming();
    if (page->ComponentCount() != 0) state.SkipWithError("objects were left");
    page.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteAll)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Painting needs fonts, so the benchmarks run inside a GUI application
// without a display.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
