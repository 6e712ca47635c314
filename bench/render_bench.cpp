// Rendering a page of N objects of every class, mixed, as one session sees it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/every_class_page.h"  // from tests/
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "web/application.h"
#include "web/page_renderer.h"
#include "web/render_context.h"

namespace {

using namespace mardelle;

void BM_RenderPage(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TIWApplication session("bench", "127.0.0.1");
  TMainWebForm page(&session);
  page.Title = "Render benchmark";
  if (test::FillWithEveryClass(page, n) != n) state.SkipWithError("the page has too few objects");
  RenderOptions options;
  options.postUrl = "/EXEC/bench";
  size_t bytes = 0;
  for (auto _ : state) {
    std::string html = RenderPage(page, session, options);
    bytes = html.size();
    benchmark::DoNotOptimize(html.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

BENCHMARK(BM_RenderPage)->Arg(20)->Arg(200)->Arg(2000);

// A data grid showing 100 rows of five columns from a SQLite table.
void BM_RenderDataGrid(benchmark::State& state) {
  namespace fs = std::filesystem;
  const int rows = static_cast<int>(state.range(0));
  // A new file each run: pooled connections may still hold the last one.
  static int run = 0;
  fs::path db = fs::temp_directory_path() /
                ("mard-grid-bench-" + std::to_string(getpid()) + "-" + std::to_string(++run) + ".db");
  fs::remove(db);
  std::ofstream(db).close();  // an empty file is an empty database
  TIWApplication session("bench", "127.0.0.1");
  TMainWebForm page(&session);
  auto* conn = new WebDBConnection(&page);
  conn->SetName("Conn");
  conn->SetConnectionString("Provider=SQLite;Data Source=" + db.string());
  auto* fill = new WebQuery(&page);
  fill->SetConnection(conn);
  fill->SetSQL({"CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT, price REAL, stock INTEGER, note TEXT)"});
  fill->ExecSQL();
  fill->SetSQL({"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
                ") INSERT INTO items SELECT i, 'Item <' || i || '>', i * 1.25, i % 17, 'note & more' FROM n"});
  fill->ExecSQL();
  auto* items = new WebTable(&page);
  items->SetName("Items");
  items->SetConnection(conn);
  items->SetTableName("items");
  items->Open();
  auto* grid = new WebDBGrid(&page);
  grid->SetName("Grid");
  grid->SetParent(&page);
  grid->DataSource.Set(items->OwnDataSource());
  grid->RowLimit = rows;
  for (const char* field : {"id", "name", "price", "stock", "note"}) {
    auto& c = grid->Columns.Add();
    c.DataField = field;
    c.Title.Text = field;
  }
  grid->Columns[0].LinkField = "id";
  grid->Columns[0].OnClick = [](TIWControl&, const std::string&) {};
  size_t bytes = 0;
  for (auto _ : state) {
    RenderContext ctx;
    grid->Render(ctx);
    bytes = ctx.out.Str().size();
    benchmark::DoNotOptimize(ctx.out.Str().data());
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  items->Close();
  fs::remove(db);
}

BENCHMARK(BM_RenderDataGrid)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
