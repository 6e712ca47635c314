// Writing and reading pages of N objects of every class, mixed.
#include <benchmark/benchmark.h>

#include <string>

#include "model/main_web_form.h"
#include "model/page_stream.h"
#include "model/every_class_page.h"  // from tests/

namespace {

using namespace mardelle;

void BM_WritePage(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TMainWebForm page;
  test::FillWithEveryClass(page, n);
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
  const int n = static_cast<int>(state.range(0));
  std::string bytes;
  {
    TMainWebForm source;
    test::FillWithEveryClass(source, n);
    bytes = source.PageFileBytes().value_or("");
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
