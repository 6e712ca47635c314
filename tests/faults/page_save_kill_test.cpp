// A process killed while it saves a page leaves the old page or the new one,
// never a mix: the save writes a temporary file and renames it over the page.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "core/atomic_file.h"
#include "faults/served_site.h"
#include "model/main_web_form.h"
#include "model/objects/text_input_objects.h"
#include "server_context.h"

namespace mardelle {
namespace {

using namespace test;

// A page of about a megabyte, so that a kill often lands inside the write.
void Fill(TMainWebForm& page, int labels, char letter) {
  page.Title = std::string("Big page ") + letter;
  for (int i = 0; i < labels; ++i) {
    auto* l = new WebLabel(&page);
    l->SetName("Label" + std::to_string(i));
    l->SetParent(&page);
    l->Caption = std::string(4000, letter) + std::to_string(i);
  }
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Kills what it was given when it goes, so a failed check leaves no saver running.
struct Child {
  pid_t pid = -1;
  ~Child() { Kill(); }
  void Kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
  }
};

TEST(PageSaveKill, TheFileIsAlwaysTheOldOrTheNewPage) {
  TempFolder dir("kill");
  ASSERT_FALSE(dir.path.empty());
  const fs::path target = dir.path / "Big.pag";
  TMainWebForm a, b;
  Fill(a, 300, 'a');
  Fill(b, 250, 'b');
  ASSERT_TRUE(b.SavePageFile(target.string()));
  const std::string bytesB = ReadAll(target);
  ASSERT_TRUE(a.SavePageFile(target.string()));
  const std::string bytesA = ReadAll(target);
  ASSERT_NE(bytesA, bytesB);

  // How long one save takes here, to spread the kills over a few saves.
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE((i % 2 ? a : b).SavePageFile(target.string()));
  auto perSave = (std::chrono::steady_clock::now() - t0) / 4;
  auto spread = std::chrono::duration_cast<std::chrono::microseconds>(perSave * 3).count() + 1;

  std::mt19937 gen(20240611);
  std::uniform_int_distribution<long> delay(0, spread);
  int sawA = 0, sawB = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    Child saver;
    saver.pid = fork();
    ASSERT_GE(saver.pid, 0);
    if (saver.pid == 0) {
      // Never outlives the test, even when the test itself is killed.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (std::chrono::steady_clock::now() < end) {
        a.SavePageFile(target.string());
        b.SavePageFile(target.string());
      }
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay(gen)));
    saver.Kill();

    const std::string now = ReadAll(target);
    ASSERT_TRUE(now == bytesA || now == bytesB) << "attempt " << attempt << ": " << now.size() << " bytes";
    (now == bytesA ? sawA : sawB)++;
    TMainWebForm loaded;
    ASSERT_TRUE(loaded.LoadPageFile(target.string())) << "attempt " << attempt;
    EXPECT_EQ(loaded.ComponentCount(), now == bytesA ? 300 : 250);
  }

  // What the folder holds: the page, and the temporaries of cut-off saves,
  // whose names do not end in ".pag", so no page name reaches them.
  int temporaries = 0;
  for (const auto& e : fs::directory_iterator(dir.path)) {
    std::string name = e.path().filename().string();
    if (name == "Big.pag") continue;
    EXPECT_TRUE(name.rfind("Big.pag.tmp", 0) == 0 && name.size() == 17) << name;
    EXPECT_NE(e.path().extension(), ".pag") << name;
    ++temporaries;
  }
  std::printf("100 kills: page a found %d times, page b %d times, %d temporaries left; one save takes %lld us\n",
              sawA, sawB, temporaries, static_cast<long long>(spread / 3));
  // Some kills must have cut a save short, or the test proved nothing.
  EXPECT_GT(temporaries, 0);
  // Nobody holds them any more: a start or an upload into the folder removes them at once.
  RemoveStaleTemporaryFiles(dir.path.string());
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"Big.pag"});
}

}  // namespace
}  // namespace mardelle
