// startup_test.cpp - the start-up sequence as a user meets it, run as a real process: help and
// version, bad command lines, the end of a headless run with its screenshot and text log.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/tests/support.h"

namespace {

using namespace core_test;

struct ProbeRun {
  int status = -1;
  std::string out, err;
};

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

ProbeRun runProbe(const std::vector<std::string>& args, const TempDir& dir) {
  std::string command = STARTUP_PROBE;
  for (const std::string& a : args) command += " " + quoted(a);
  command += " </dev/null >" + dir.file("out") + " 2>" + dir.file("err");
  ProbeRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readFile(dir.file("out"));
  run.err = readFile(dir.file("err"));
  return run;
}

TEST(StartUp, HelpAndVersionEndWithStatus0WithoutRunningTheProgram) {
  TempDir dir;
  ProbeRun help = runProbe({"--help"}, dir);
  EXPECT_EQ(help.status, 0);
  // First what the program does, then how it is called, its keys and the platform's options.
  EXPECT_EQ(help.out.rfind("probe – zeichnet ein paar Marken und gibt jede Taste aus.\n\n"
                           "Aufruf: probe [OPTIONEN]\n\nTasten:\n  jede Taste  ausgeben\n",
                           0),
            0u)
      << help.out;
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_EQ(help.err, "");
  ProbeRun version = runProbe({"--headless", "--version"}, dir);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "probe 1.0.0\n");
}

TEST(StartUp, BadCommandLinesGiveOneGermanLineAndStatus2AndRunNothing) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> said;
  };
  for (const Case& c : {
           Case{{"--clock", "25:00:00"}, {"--clock", "25:00:00", "Uhrzeit"}},
           Case{{"--clock", "9:00:00"}, {"--clock", "Uhrzeit"}},
           Case{{"--speed", "0"}, {"--speed", "gr\u00F6\u00DFer als 0"}},
           Case{{"--speed=-2"}, {"--speed", "-2"}},
           Case{{"--speed", "schnell"}, {"--speed", "schnell"}},
           Case{{"--keys", "wait:x"}, {"--keys", "wait:x", "Tastenskript"}},
           Case{{"--keys-file", "/no/such/file"}, {"/no/such/file", "nicht lesen"}},
           Case{{"--screenshot", "/no/such/folder/x.png"},
                {"--screenshot", "/no/such/folder/x.png", "kann nicht geschrieben werden"}},
           Case{{"--text-log", "/no/such/folder/x.log"}, {"--text-log", "kann nicht geschrieben"}},
           Case{{"--frobnicate"}, {"--frobnicate", "Unbekannte Option"}},
           Case{{"-x"}, {"-x", "Unbekannte Option"}},
           Case{{"--keys"}, {"--keys", "braucht einen Wert"}},
           Case{{"--clock"}, {"--clock", "braucht einen Wert"}},
       }) {
    TempDir dir;
    std::vector<std::string> args = {"--headless", "--screenshot", dir.file("shot.png"),
                                     "--text-log", dir.file("log")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProbeRun run = runProbe(args, dir);
    const std::string what = c.args[0];
    EXPECT_EQ(run.status, 2) << what;
    EXPECT_EQ(run.out, "") << what << ": the program ran";
    EXPECT_EQ(run.err.rfind("probe: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    for (const std::string& s : c.said) EXPECT_NE(run.err.find(s), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("shot.png"))) << what;
  }
}

// The picture of a PNG file as RGB bytes, top row first; empty when it cannot be read.
std::vector<unsigned char> readPng(const std::string& path, png_uint_32& width,
                                   png_uint_32& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = image.width;
  height = image.height;
  return pixels;
}

TEST(StartUp, HeadlessRunEndsWhenTheScriptIsUsedUpAtAWaitAndLeavesShotAndLog) {
  TempDir dir;
  const ProbeRun run = runProbe({"--headless", "--keys", "x wait:3", "--screenshot",
                                 dir.file("end.png"), "--text-log", dir.file("end.log")},
                                dir);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "ProgMain\nx");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(readFile(dir.file("end.log")), "open\ntext\t100\t300\tGrüße\n");

  png_uint_32 width = 0, height = 0;
  const std::vector<unsigned char> rgb = readPng(dir.file("end.png"), width, height);
  ASSERT_EQ(rgb.size(), 800u * 650u * 3u);
  EXPECT_EQ(width, 800u);
  EXPECT_EQ(height, 650u);
  auto at = [&](int column, int pngRow) {
    const unsigned char* p = &rgb[(static_cast<std::size_t>(pngRow) * 800 + column) * 3];
    return Rgb{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(799, 0), (Rgb{255, 0, 0})) << "top row first";
  EXPECT_EQ(at(0, 649), (Rgb{0, 0, 255}));
  EXPECT_EQ(at(0, 0), kWhite);
  // The text cell at (100, 300) covers picture rows 280..299: PNG rows 350..369.
  int ink = 0;
  for (int row = 350; row <= 369; ++row)
    for (int column = 100; column < 150; ++column) ink += at(column, row) == (Rgb{0, 0, 0});
  EXPECT_GT(ink, 30);
  for (int column = 100; column < 150; ++column) {
    EXPECT_EQ(at(column, 349), kWhite);
    EXPECT_EQ(at(column, 370), kWhite);
  }
}

}  // namespace
