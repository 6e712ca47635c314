// An upload larger than the space left on the disk fails as a whole: the file
// it would have replaced stays as it was and the session is told why.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <vector>

#include "data/pg_server.h"
#include "faults/served_site.h"
#include "model/objects/text_input_objects.h"

namespace mardelle {
namespace {

using namespace test;

std::string RandomBytes(size_t n, unsigned seed) {
  std::string s(n, '\0');
  std::mt19937 gen(seed);
  for (auto& c : s) c = static_cast<char>(gen());
  return s;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

bool WriteProcFile(const char* path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  out.flush();
  return static_cast<bool>(out);
}

// Mounting needs root: anyone else becomes root of a user and mount namespace
// of their own, where a file system of the test's own may be mounted. False
// when the system allows no such namespace (or the process has threads).
bool MountingAllowed() {
  if (geteuid() == 0) return true;
  const std::string uid = std::to_string(geteuid()), gid = std::to_string(getegid());
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  return WriteProcFile("/proc/self/setgroups", "deny") && WriteProcFile("/proc/self/uid_map", "0 " + uid + " 1") &&
         WriteProcFile("/proc/self/gid_map", "0 " + gid + " 1");
}

// A 2 MB file system of its own, unmounted when the test ends however it ends.
class FullDiskUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MountingAllowed()) {
      const std::string why = std::string("mounting a small file system needs root or a user namespace: ") +
                              std::strerror(errno);
      if (mardelle::test::InCi()) FAIL() << why;
      GTEST_SKIP() << why;
    }
    ASSERT_FALSE(dir.path.empty());
    uploads = dir.path / "uploads";
    fs::create_directories(uploads);
    ASSERT_EQ(mount("tmpfs", uploads.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=2m,mode=0755"), 0)
        << std::strerror(errno);
    mounted = true;
  }
  void TearDown() override {
    if (mounted) {
      EXPECT_EQ(umount2(uploads.c_str(), MNT_DETACH), 0) << std::strerror(errno);
    }
  }
  static uint64_t FreeBytes(const fs::path& p) {
    struct statvfs s {};
    return statvfs(p.c_str(), &s) == 0 ? uint64_t(s.f_bavail) * s.f_frsize : 0;
  }

  TempFolder dir{"fulldisk"};
  fs::path uploads;
  bool mounted = false;
};

TEST_F(FullDiskUploadTest, TheOldFileStaysAndTheNextUploadWorks) {
  const std::string old = RandomBytes(600 * 1024, 1);
  std::ofstream(uploads / "cover.bin", std::ios::binary) << old;
  const uint64_t freeBefore = FreeBytes(uploads);
  ASSERT_GT(freeBefore, 0u);
  ASSERT_LT(freeBefore, 2u * 1024 * 1024);

  TMainWebForm page;
  page.Title = "Upload";
  auto* file = new WebFile(&page);
  file->SetName("Cover");
  file->SetParent(&page);
  file->FilePath = uploads.string();
  auto* button = new WebButton(&page);
  button->SetName("Send");
  button->SetParent(&page);
  button->Command = ButtonCommand::cmdUploadFile;
  button->LinkComponent = "Cover";
  ServedSite site(dir.path, page);
  ASSERT_TRUE(site.PageSaved());

  Browser browser(site.Port());
  ASSERT_TRUE(browser.Start()) << browser.Data();
  // Larger than the free space, under the existing file's name.
  ASSERT_TRUE(browser.Upload("Cover", "C:\\pictures\\cover.bin", RandomBytes(freeBefore + 256 * 1024, 2), "Send"))
      << browser.Data();
  std::printf("alert: %s\n", browser.Data().c_str());
  EXPECT_NE(browser.Data().find("No space left on device"), std::string::npos) << browser.Data();
  EXPECT_NE(browser.Data().find("cover.bin"), std::string::npos) << browser.Data();
  EXPECT_EQ(browser.Data().find(uploads.string()), std::string::npos) << "a server path in " << browser.Data();

  EXPECT_TRUE(ReadAll(uploads / "cover.bin") == old);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(uploads)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"cover.bin"});
  // The cut-off temporary gave its space back.
  EXPECT_EQ(FreeBytes(uploads), freeBefore);

  // A file that fits replaces the old one, from the same session.
  const std::string small = RandomBytes(100 * 1024, 3);
  ASSERT_TRUE(browser.Upload("Cover", "cover.bin", small, "Send")) << browser.Data();
  EXPECT_TRUE(browser.NoAlerts()) << browser.Data();
  EXPECT_TRUE(ReadAll(uploads / "cover.bin") == small);
}

}  // namespace
}  // namespace mardelle
