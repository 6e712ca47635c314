// Writing and reading a page of N objects of a small record class.
#include <benchmark/benchmark.h>

#include <string>

#include "model/main_web_form.h"
#include "model/naming.h"
#include "model/page_records.h"
#include "model/page_stream.h"
#include "web/control.h"

namespace {

using namespace mardelle;

class WebBenchBox : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "WebBenchBox"; }
  std::string Caption;
};

PageRecordClass BenchBoxClass() {
  PageRecordClass c;
  c.code = 1;
  c.className = "WebBenchBox";
  c.create = [](TMainWebForm& page) -> Component* {
    auto* box = new WebBenchBox(&page);
    box->SetParent(&page);
    return box;
  };
  c.isInstance = [](const Component& x) { return dynamic_cast<const WebBenchBox*>(&x) != nullptr; };
  c.write = [](PageWriter& w, const Component& x) {
    const auto& b = static_cast<const WebBenchBox&>(x);
    w.WriteString(b.Name());
    w.WriteInt32(b.Left);
    w.WriteInt32(b.Top);
    w.WriteInt32(b.ComponentIndex());
    w.WriteString(b.Caption);
    w.WriteFont(b.Font);
  };
  c.read = [](PageReader& r, Component& x) {
    auto& b = static_cast<WebBenchBox&>(x);
    b.SetName(MakeUniqueComponentName(b.Owner(), "WebBenchBox", r.ReadString()));
    b.Left = r.ReadInt32();
    b.Top = r.ReadInt32();
    b.ZIndex = r.ReadInt32();
    b.Caption = r.ReadString();
    r.ReadFont(b.Font);
  };
  return c;
}

void FillPage(TMainWebForm& page, int n) {
  page.Title = "Benchmark";
  for (int i = 0; i < n; ++i) {
    auto* b = new WebBenchBox(&page);
    b->SetParent(&page);
    b->SetName("BenchBox" + std::to_string(i + 1));
    b->Left = i;
    b->Top = 2 * i;
    b->Caption = "Caption of object " + std::to_string(i);
  }
}

void BM_WritePage(benchmark::State& state) {
  ScopedPageRecordClass box(BenchBoxClass());
  const int n = static_cast<int>(state.range(0));
  TMainWebForm page;
  FillPage(page, n);
  size_t bytes = 0;
  for (auto _ : state) {
    PageWriter w;
    bool ok = page.WritePage(&w, false);
    benchmark::DoNotOptimize(ok);
    bytes = w.Bytes().size();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_ReadPage(benchmark::State& state) {
  ScopedPageRecordClass box(BenchBoxClass());
  const int n = static_cast<int>(state.range(0));
  std::string bytes;
  {
    TMainWebForm source;
    FillPage(source, n);
    PageWriter w;
    w.WriteInt32(kPageFileMagic);
    source.WritePage(&w, false);
    bytes = w.TakeBytes();
  }
  TMainWebForm page;
  for (auto _ : state) {
    bool ok = page.LoadPageBytes(bytes);
    if (!ok) state.SkipWithError("the page did not load");
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_WritePage)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_ReadPage)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
