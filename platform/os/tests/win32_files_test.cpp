// win32_files_test.cpp - files written whole on Windows (os.h, beginWrite): the old file stays
// until the new one is complete, nothing is left beside it, and devices and folders are not
// replaced. Runs under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/os.h"

namespace {

namespace fs = std::filesystem;
using platform::os::abandonWrite;
using platform::os::beginWrite;
using platform::os::commitWrite;
using platform::os::OnSignal;
using platform::os::writeProblem;

// A folder of its own for each test, removed afterwards.
class WriteWholeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("write-whole-" + std::to_string(GetCurrentProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    for (const auto& entry : fs::directory_iterator(folder_))
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(folder_);
  }

  std::string path(const char* name) const { return (folder_ / name).string(); }
  void put(const char* name, const std::string& text) const {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  std::string read(const char* name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  int entries() const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++n;
    return n;
  }

  fs::path folder_;
};

TEST_F(WriteWholeTest, CommitPutsTheNewFileInPlaceOnlyWhenCompleteAndLeavesNothingBeside) {
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "replacing a file" : "a new file");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (existed) put("log.txt", "old");
    std::FILE* stream = beginWrite(path("log.txt"), OnSignal::kKeep);
    ASSERT_NE(stream, nullptr) << std::strerror(errno);
    std::fputs("new\n", stream);
    std::fflush(stream);
    EXPECT_EQ(read("log.txt"), existed ? "old" : "");
    EXPECT_EQ(entries(), existed ? 2 : 1);  // the temporary file beside it
    EXPECT_EQ(commitWrite(stream), 0);
    EXPECT_EQ(read("log.txt"), "new\n");  // bytes as written: no CR before the LF
    EXPECT_EQ(entries(), 1);
  }
}

TEST_F(WriteWholeTest, AHiddenFileStaysHidden) {
  put("shot.png", "old");
  SetFileAttributesW((folder_ / "shot.png").c_str(), FILE_ATTRIBUTE_HIDDEN);
  std::FILE* stream = beginWrite(path("shot.png"), OnSignal::kRemove);
  ASSERT_NE(stream, nullptr);
  std::fputs("new", stream);
  ASSERT_EQ(commitWrite(stream), 0);
  EXPECT_EQ(read("shot.png"), "new");
  EXPECT_TRUE(GetFileAttributesW((folder_ / "shot.png").c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

// Every way that does not end in a commit leaves the old file as it was and no temporary one.
TEST_F(WriteWholeTest, AnAbandonedOrFailedWriteLeavesTheOldFile) {
  put("log.txt", "old");
  std::FILE* stream = beginWrite(path("log.txt"), OnSignal::kKeep);
  ASSERT_NE(stream, nullptr);
  std::fputs("cut", stream);
  abandonWrite(stream);
  EXPECT_EQ(read("log.txt"), "old");
  EXPECT_EQ(entries(), 1);

  // A read-only file is not replaced: refused at once, as an open in place would be.
  SetFileAttributesW((folder_ / "log.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(writeProblem(path("log.txt")), EACCES);
  errno = 0;
  EXPECT_EQ(beginWrite(path("log.txt"), OnSignal::kKeep), nullptr);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(read("log.txt"), "old");
  EXPECT_EQ(entries(), 1);
}

// A file with a second link is written in place at the commit: both names show the new
// content, as after a plain write, and nothing is left beside it.
TEST_F(WriteWholeTest, AFileWithASecondLinkIsWrittenInPlace) {
  put("log.txt", "old");
  ASSERT_TRUE(
      CreateHardLinkW((folder_ / "link.txt").c_str(), (folder_ / "log.txt").c_str(), nullptr));
  std::FILE* stream = beginWrite(path("log.txt"), OnSignal::kKeep);
  ASSERT_NE(stream, nullptr);
  std::fputs("new", stream);
  EXPECT_EQ(read("log.txt"), "old") << "in place only at the commit";
  ASSERT_EQ(commitWrite(stream), 0);
  EXPECT_EQ(read("log.txt"), "new");
  EXPECT_EQ(read("link.txt"), "new");
  EXPECT_EQ(entries(), 2);
}

// Devices are written where they are; a folder or a missing folder is refused with the reason.
TEST_F(WriteWholeTest, DevicesAreWrittenDirectlyAndFoldersRefused) {
  EXPECT_EQ(writeProblem("NUL"), 0);
  std::FILE* device = beginWrite("NUL", OnSignal::kRemove);
  ASSERT_NE(device, nullptr);
  std::fputs("gone", device);
  EXPECT_EQ(commitWrite(device), 0);

  fs::create_directories(folder_ / "sub");
  struct Case {
    std::string path;
    int error;
  };
  for (const Case& c : {Case{path("sub"), EISDIR}, Case{path("none\\log.txt"), ENOENT}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(writeProblem(c.path), c.error);
    errno = 0;
    EXPECT_EQ(beginWrite(c.path, OnSignal::kKeep), nullptr);
    EXPECT_EQ(errno, c.error);
  }
  EXPECT_EQ(entries(), 1);  // only "sub"
}

}  // namespace
