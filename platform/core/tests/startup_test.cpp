// startup_test.cpp - the start-up sequence as a user meets it, run as a real process: help and
// version, bad command lines and key files, the end of a headless run with its screenshot and
// text log, outputs that cannot be written or fail on the way (the old file stays), and a run
// ended by a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  for (char c : s) {
    if (c == '\'') {
      q.append("'\\''");
    } else {
      q.push_back(c);
    }
  }
  q.push_back('\'');
  return q;
}

// stdoutTo: the shell redirection of standard output ("" for a file read back into out).
ProbeRun runProbe(const std::vector<std::string>& args, const TempDir& dir,
                  const std::string& stdoutTo = "") {
  std::string command = STARTUP_PROBE;
  for (const std::string& a : args) command += " " + quoted(a);
  command += " </dev/null " + (stdoutTo.empty() ? ">" + dir.file("out") : stdoutTo) + " 2>" +
             dir.file("err");
  ProbeRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readFile(dir.file("out"));
  run.err = readFile(dir.file("err"));
  return run;
}

// The probe as a child process, its standard output and error read through pipes (which no file
// size limit touches). With a fileLimit no file may grow past that many bytes: a write beyond
// fails with EFBIG (SIGXFSZ is ignored), as on a full disk, and without root.
class Probe {
 public:
  explicit Probe(const std::vector<std::string>& args, rlim_t fileLimit = RLIM_INFINITY) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
      ::signal(SIGXFSZ, fileLimit == RLIM_INFINITY ? SIG_DFL : SIG_IGN);
      const rlimit limit{fileLimit, fileLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::dup2(::open("/dev/null", O_RDONLY), 0);
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      std::vector<char*> argv{const_cast<char*>(STARTUP_PROBE)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(STARTUP_PROBE, argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~Probe() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {out_, err_})
      if (fd >= 0) ::close(fd);
  }

  // Reads standard output until it has shown `text`; false when it does not within 5 s.
  bool showsWithin5s(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (run_.out.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd ready{out_, POLLIN, 0};
      if (::poll(&ready, 1, 20) > 0 && !readSome(out_, run_.out)) return false;
    }
    return true;
  }
  void signal(int sig) const { ::kill(pid_, sig); }

  // The rest of the output, and the exit status as a shell shows it (128 + a signal).
  ProbeRun finish() {
    while (readSome(out_, run_.out)) {
    }
    while (readSome(err_, run_.err)) {
    }
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_)
      run_.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    pid_ = -1;
    return run_;
  }

 private:
  static bool readSome(int fd, std::string& into) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) into.append(buffer, static_cast<std::size_t>(n));
    return n > 0;
  }
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  ProbeRun run_;
};

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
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
  // The switch that picks backends, from the backend table, in its place among the options.
  EXPECT_NE(help.out.find("Optionen:\n  --headless             ohne Fenster und Terminal "
                          "laufen; Tasten aus --keys\n  --keys SKRIPT "),
            std::string::npos)
      << help.out;
  EXPECT_EQ(help.err, "");
  ProbeRun version = runProbe({"--headless", "--version"}, dir);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "probe 1.0.0\n");
}

// What a message shows of the input is escaped and cut: it stays one short, clean line.
void expectOneCleanLine(const std::string& err, const std::string& what) {
  EXPECT_EQ(err.rfind("probe: ", 0), 0u) << what << ": " << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << what << ": one line: " << err;
  EXPECT_LT(err.size(), 400u) << what;
  for (unsigned char c : err.substr(0, err.size() - 1))
    EXPECT_TRUE(c >= 0x20 && c != 0x7F)
        << what << ": control character " << int{c} << " in " << err;
  for (const char* english : {"libpng", "error", "Error", "No such", "denied"})
    EXPECT_EQ(err.find(english), std::string::npos) << what << ": " << err;
}

// Files for the key-file cases: the largest allowed, one byte more, one bad word of 900 KB.
class KeyFiles {
 public:
  KeyFiles() {
    write("limit", std::string(1 << 20, ' ').replace(0, 5, "enter"));
    write("over", std::string((1 << 20) + 1, ' '));
    write("badword", "enter " + std::string(900'000, 'x') + "\x1b[31m");
    write("unreadable", "enter");
    ::chmod(dir_.file("unreadable").c_str(), 0);
  }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_.file(name), std::ios::binary) << text;
  }
  TempDir dir_;
};

TEST(StartUp, BadCommandLinesGiveOneGermanLineAndStatus2AndRunNothing) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> said;
  };
  const KeyFiles files;
  TempDir folders;
  const std::string folder = folders.file("");
  for (const Case& c : {
           Case{{"--clock", "25:00:00"}, {"--clock", "25:00:00", "Uhrzeit"}},
           Case{{"--clock", "9:00:00"}, {"--clock", "Uhrzeit"}},
           Case{{"--speed", "0"}, {"--speed", "von 0,001 bis 1000000", "\u201E0\u201C"}},
           Case{{"--speed", "1e12"}, {"--speed", "von 0,001 bis 1000000", "1e12"}},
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
           // Switches take no value.
           Case{{"--mute=no"}, {"--mute", "\u201Eno\u201C", "keinen Wert"}},
           Case{{"--headless=no"}, {"--headless", "keinen Wert"}},
           Case{{"--realtime=1"}, {"--realtime", "keinen Wert"}},
           Case{{"--help=ja"}, {"--help", "keinen Wert"}},
           Case{{"--version="}, {"--version", "keinen Wert"}},
           // A key file is a regular, readable file of at most 1 MB.
           Case{{"--keys-file", folder}, {"Tastendatei", "Ordner"}},
           Case{{"--keys-file", "/dev/zero"}, {"/dev/zero", "keine gew\u00F6hnliche Datei"}},
           Case{{"--keys-file", files.file("over")}, {"Tastendatei", "gr\u00F6\u00DFer als 1 MB"}},
           // Written files and folders: a folder is no file.
           Case{{"--screenshot", folder}, {"--screenshot", "Ordner"}},
           Case{{"--text-log", folder}, {"--text-log", "Ordner"}},
           Case{{"--keys", "shot:" + folder}, {"Ordner"}},
           // Input in a message: control characters escaped, a long word cut.
           Case{{"--keys", "a\x1b[31mROT"}, {"\u201Ea\\e[31mROT\u201C", "Tastenskript"}},
           Case{{"--keys-file", files.file("badword")},
                {"\u201Exxxxxxxxxx", "xx\u2026xx", "xx\\e[31m\u201C"}},
           Case{{"--frobnicate\x7f\x9b"}, {"\\x7F\\x9B", "Unbekannte Option"}},
       }) {
    TempDir dir;
    std::vector<std::string> args = {"--headless", "--screenshot", dir.file("shot.png"),
                                     "--text-log", dir.file("log")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProbeRun run = runProbe(args, dir);
    const std::string what = c.args[0];
    EXPECT_EQ(run.status, 2) << what;
    EXPECT_EQ(run.out, "") << what << ": the program ran";
    expectOneCleanLine(run.err, what);
    for (const std::string& s : c.said) EXPECT_NE(run.err.find(s), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("shot.png"))) << what;
  }
}

TEST(StartUp, KeyFilesUpTo1MBAreRead) {
  const KeyFiles files;
  TempDir dir;
  const ProbeRun run = runProbe({"--headless", "--keys-file", files.file("limit")}, dir);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "ProgMain\n\r");
  // Root reads any file; the case needs an ordinary user.
  if (::geteuid() != 0) {
    const ProbeRun denied = runProbe({"--headless", "--keys-file", files.file("unreadable")}, dir);
    EXPECT_EQ(denied.status, 2);
    EXPECT_NE(denied.err.find("keine Berechtigung"), std::string::npos) << denied.err;
  }
}

// A folder in which no file can be made: read-only for an ordinary user; for root (who may
// write anywhere the permissions say no) /sys, where not even root can make a file.
std::string folderWithoutWriting(const TempDir& dir) {
  if (::geteuid() == 0) return "/sys";
  const std::string folder = dir.file("readonly");
  std::filesystem::create_directory(folder);
  ::chmod(folder.c_str(), 0555);
  return folder;
}

TEST(StartUp, OutputsThatCannotBeWrittenAreReportedInGermanWithTheirReason) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string stdoutTo;  // "" for a file
    int status;
    std::vector<std::string> said;
  };
  TempDir dir;
  const std::string readOnly = folderWithoutWriting(dir);
  for (const Case& c : {
           Case{"text log on a full device",
                {"--text-log", "/dev/full"},
                "",
                1,
                {"Textprotokoll", "\u201E/dev/full\u201C", "kein Platz mehr"}},
           Case{"text log in a read-only folder",
                {"--text-log", readOnly + "/x.log"},
                "",
                2,
                {"--text-log", "x.log", "kann nicht geschrieben werden"}},
           Case{"screenshot on a full device",
                {"--screenshot", "/dev/full"},
                "",
                1,
                {"Bild", "\u201E/dev/full\u201C", "kein Platz mehr"}},
           Case{"screenshot in a read-only folder",
                {"--screenshot", readOnly + "/x.png"},
                "",
                2,
                {"--screenshot", "x.png", "kann nicht geschrieben werden"}},
           Case{"shot: on a full device",
                {"--keys", "shot:/dev/full x"},
                "",
                1,
                {"Bild", "\u201E/dev/full\u201C", "kein Platz mehr"}},
           Case{"console on a full device",
                {},
                ">/dev/full",
                1,
                {"Standardausgabe", "/dev/full", "kein Platz mehr"}},
           Case{"console closed", {}, ">&-", 1, {"Standardausgabe", "geschlossen"}},
       }) {
    std::vector<std::string> args = {"--headless", "--keys", "x"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProbeRun run = runProbe(args, dir, c.stdoutTo);
    EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
    expectOneCleanLine(run.err, c.what);
    for (const std::string& s : c.said)
      EXPECT_NE(run.err.find(s), std::string::npos) << c.what << ": " << run.err;
  }
}

TEST(StartUp, AReaderThatLeavesEndsTheRunQuietly) {
  TempDir dir;
  // The default: ended by SIGPIPE, as any program in a pipe; and with SIGPIPE ignored, a quiet
  // end all the same.
  for (const char* prefix : {"", "trap '' PIPE; "}) {
    const std::string command = std::string(prefix) + STARTUP_PROBE +
                                " --headless --keys 'x wait:1 x wait:1 x' </dev/null 2>" +
                                dir.file("err") + " | true";
    EXPECT_EQ(std::system(("bash -c " + quoted(command)).c_str()), 0);
    EXPECT_EQ(readFile(dir.file("err")), "") << prefix;
  }
}

// Every file a run writes is made beside the old one and renamed over it only when whole: a write
// that fails on the way (past the file size limit here, as on a full disk) leaves the old file
// as it was and nothing else; one that succeeds replaces the file a link points to, keeping the
// link and the old file's permissions.
TEST(StartUp, WrittenFilesReplaceTheOldOneWholeOrNotAtAll) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // "@" stands for the link to the old file
    const char* named;              // in the message of a failed write
    std::string written;            // how the new file begins
  };
  const std::string kOld = "die alten Bytes\n";
  for (const Case& c : {
           Case{"screenshot", {"--keys", "x", "--screenshot", "@"}, "Bild", "\x89PNG"},
           Case{"text log", {"--keys", "x", "--text-log", "@"}, "Textprotokoll", "open\n"},
           Case{"shot: item", {"--keys", "shot:@ x"}, "Bild", "\x89PNG"},
       }) {
    TempDir dir;
    const std::string old = dir.file("old"), link = dir.file("link");
    std::ofstream(old, std::ios::binary) << kOld;
    ::chmod(old.c_str(), 0640);
    ::symlink("old", link.c_str());
    std::vector<std::string> args = {"--headless"};
    for (std::string a : c.args) {
      if (const auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, link);
      args.push_back(a);
    }

    const ProbeRun failed = Probe(args, 16).finish();
    EXPECT_EQ(failed.status, 1) << c.what << ": " << failed.err;
    for (const std::string& said :
         {std::string(c.named), std::string("link"), std::string("die Datei wird zu gro\u00DF")})
      EXPECT_NE(failed.err.find(said), std::string::npos) << c.what << ": " << failed.err;
    EXPECT_EQ(readFile(old), kOld) << c.what;
    EXPECT_EQ(namesIn(dir.file("")), (std::vector<std::string>{"link", "old"})) << c.what;

    const ProbeRun done = Probe(args).finish();
    EXPECT_EQ(done.status, 0) << c.what << ": " << done.err;
    EXPECT_EQ(readFile(old).rfind(c.written, 0), 0u) << c.what;
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.what;
    struct stat found {};
    ::stat(old.c_str(), &found);
    EXPECT_EQ(found.st_mode & 0777, 0640u) << c.what;
    EXPECT_EQ(namesIn(dir.file("")), (std::vector<std::string>{"link", "old"})) << c.what;
  }
}

// A log or picture whose file is the program's own standard output or error goes through that
// open stream, after what the file held and what the console wrote before it: never over them.
TEST(StartUp, ALogOrPictureIntoTheProgramsOwnOutputKeepsAllInOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // "@" stands for the file
    std::string redirect;           // "@" too
    std::string expected;           // "<PNG>" stands for a whole picture
  };
  const std::string kOld = "ALTE ZEILE\n", kLog = "open\ntext\t100\t300\tGr\u00FC\u00DFe\n";
  for (const Case& c : {
           Case{"/dev/stdout, appended",
                {"--text-log", "/dev/stdout"},
                ">>@",
                kOld + "ProgMain\n" + kLog + "x"},
           Case{"/dev/stdout", {"--text-log", "/dev/stdout"}, ">@", "ProgMain\n" + kLog + "x"},
           Case{"/dev/fd/1, appended",
                {"--text-log", "/dev/fd/1"},
                ">>@",
                kOld + "ProgMain\n" + kLog + "x"},
           Case{"the file itself", {"--text-log", "@"}, ">@", "ProgMain\n" + kLog + "x"},
           Case{"the file itself, appended",
                {"--text-log", "@"},
                ">>@",
                kOld + "ProgMain\n" + kLog + "x"},
           Case{"/dev/stderr, appended",
                {"--text-log", "/dev/stderr"},
                ">/dev/null 2>>@",
                kOld + kLog},
           Case{"screenshot", {"--screenshot", "/dev/stdout"}, ">>@", kOld + "ProgMain\nx<PNG>"},
           Case{"shot:", {"--keys", "shot:/dev/stdout x"}, ">>@", kOld + "ProgMain\n<PNG>x"},
       }) {
    TempDir dir;
    const std::string file = dir.file("out.txt");
    std::ofstream(file, std::ios::binary) << kOld;
    auto named = [&file](std::string s) {
      if (const auto at = s.find('@'); at != std::string::npos) s.replace(at, 1, file);
      return s;
    };
    std::string command = std::string(STARTUP_PROBE) + " --headless";
    if (c.args[0] != "--keys") command += " --keys x";
    for (const std::string& a : c.args) command += " " + quoted(named(a));
    command += " </dev/null " + named(c.redirect);
    if (c.redirect.find("2>") == std::string::npos) command += " 2>" + dir.file("err");
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << c.what << ": " << readFile(file);

    const std::string written = readFile(file);
    const std::string::size_type png = c.expected.find("<PNG>");
    if (png == std::string::npos) {
      EXPECT_EQ(written, c.expected) << c.what;
      continue;
    }
    const std::string before = c.expected.substr(0, png), after = c.expected.substr(png + 5);
    const std::string kEnd = "IEND\xAE\x42\x60\x82";
    ASSERT_GT(written.size(), before.size() + after.size() + 1000) << c.what;
    EXPECT_EQ(written.substr(0, before.size()), before) << c.what;
    EXPECT_EQ(written.substr(written.size() - after.size()), after) << c.what;
    EXPECT_EQ(written.substr(before.size(), 4), "\x89PNG") << c.what;
    EXPECT_EQ(written.substr(written.size() - after.size() - kEnd.size(), kEnd.size()), kEnd)
        << c.what;
  }
}

// A file that a rename would change (another user's, one with a second link, one in a folder
// the writer may not add files to) is written in place at the end, as `echo ... >file` would
// write it: its owner, links and permissions stay. As root, "another user" is nobody (65534);
// a user without root can only play the cases of their own files.
// A file that anyone may write, in a folder that takes no new file.
void inFolderWithoutWriting(const TempDir& dir) {
  std::filesystem::create_directory(dir.file("zu"));
  std::ofstream(dir.file("zu/f")) << "ALT\n";
  ::chmod(dir.file("zu/f").c_str(), 0666);
  ::chmod(dir.file("zu").c_str(), 0555);
}

TEST(StartUp, AFileThatARenameWouldChangeIsWrittenInPlace) {
  constexpr uid_t kNobody = 65534;
  const bool root = ::geteuid() == 0;
  const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  struct Case {
    const char* what;
    bool needsRoot;
    std::string runAs;  // a prefix of the command
    // Makes the folder and the file "f" in dir; the file holds the old text.
    void (*lay)(const TempDir& dir);
    std::string option;
  };
  auto file = [](const TempDir& dir) { return dir.file("zu/f"); };
  for (const Case& c : {
           Case{"a writable file in a folder that takes no new file", false, root ? asNobody : "",
                inFolderWithoutWriting, "--text-log"},
           Case{"the same, a screenshot", false, root ? asNobody : "", inFolderWithoutWriting,
                "--screenshot"},
           Case{"root's writable file in a sticky folder for all", true, asNobody,
                [](const TempDir& dir) {
                  std::filesystem::create_directory(dir.file("zu"));
                  ::chmod(dir.file("zu").c_str(), 01777);
                  std::ofstream(dir.file("zu/f")) << "ALT\n";
                  ::chmod(dir.file("zu/f").c_str(), 0666);
                },
                "--text-log"},
           Case{"root writes a user's file", true, "",
                [](const TempDir& dir) {
                  std::filesystem::create_directory(dir.file("zu"));
                  std::ofstream(dir.file("zu/f")) << "ALT\n";
                  ::chmod(dir.file("zu/f").c_str(), 0640);
                  if (::chown(dir.file("zu").c_str(), kNobody, kNobody) != 0 ||
                      ::chown(dir.file("zu/f").c_str(), kNobody, kNobody) != 0)
                    ADD_FAILURE() << "chown";
                },
                "--text-log"},
           Case{"a file with a second link", false, "",
                [](const TempDir& dir) {
                  std::filesystem::create_directory(dir.file("zu"));
                  std::ofstream(dir.file("zu/f")) << "ALT\n";
                  ::link(dir.file("zu/f").c_str(), dir.file("zu/g").c_str());
                },
                "--text-log"},
       }) {
    if (c.needsRoot && !root) continue;
    TempDir dir;
    ::chmod(dir.file("").c_str(), 0755);
    c.lay(dir);
    struct stat before {};
    ::stat(file(dir).c_str(), &before);
    // Another user may not reach the build folder (under /root, say): a copy beside the files.
    const std::string probe = dir.file("probe");
    std::filesystem::copy_file(STARTUP_PROBE, probe);
    ::chmod(probe.c_str(), 0755);
    const std::string command = c.runAs + probe + " --headless --keys x " + c.option + " " +
                                quoted(file(dir)) + " </dev/null >/dev/null 2>" + dir.file("err");
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
        << c.what << ": " << readFile(dir.file("err"));

    const std::string written = readFile(file(dir));
    if (c.option == "--screenshot") {
      EXPECT_EQ(written.substr(0, 4), "\x89PNG") << c.what;
    } else {
      EXPECT_EQ(written, "open\ntext\t100\t300\tGr\u00FC\u00DFe\n") << c.what;
    }
    struct stat after {};
    ::stat(file(dir).c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what << ": the same file";
    EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
    EXPECT_EQ(after.st_nlink, before.st_nlink) << c.what;
    EXPECT_EQ(namesIn(dir.file("zu")).size(), before.st_nlink) << c.what << ": nothing left over";
  }
}

// The probe writes its text log and then waits for keys in real time for ever, until a signal
// ends it: the log goes in place of the old one, complete up to then. A log whose write failed
// before (past the file size limit) does not: the old one stays. No other file is left.
TEST(StartUp, ARunEndedBySignalPutsItsTextLogInPlaceCompleteUnlessItFailed) {
  const std::string kOld = "das alte Protokoll\n";
  const std::string kComplete = "open\ntext\t100\t300\tGr\u00FC\u00DFe\n";
  struct Case {
    int sig;
    rlim_t fileLimit;
    std::string left;
  };
  for (const Case& c :
       {Case{SIGINT, RLIM_INFINITY, kComplete}, Case{SIGTERM, RLIM_INFINITY, kComplete},
        Case{SIGHUP, RLIM_INFINITY, kComplete}, Case{SIGTERM, 16, kOld}}) {
    const std::string what = std::string(strsignal(c.sig)) + (c.left == kOld ? ", failed" : "");
    TempDir dir;
    const std::string log = dir.file("run.log");
    std::ofstream(log, std::ios::binary) << kOld;
    Probe probe({"--headless", "--realtime", "--keys", "wait:100000000", "--text-log", log},
                c.fileLimit);
    // The text is on the console once the program waits for keys: the log is written by then.
    ASSERT_TRUE(probe.showsWithin5s("ProgMain\n")) << what;
    probe.signal(c.sig);
    EXPECT_EQ(probe.finish().status, 128 + c.sig) << what;
    EXPECT_EQ(readFile(log), c.left) << what;
    EXPECT_EQ(namesIn(dir.file("")), std::vector<std::string>{"run.log"}) << what;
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
  // New files get the permissions of any new file, not those of a private temporary one.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  for (const char* name : {"end.png", "end.log"}) {
    struct stat found {};
    ::stat(dir.file(name).c_str(), &found);
    EXPECT_EQ(found.st_mode & 0777, 0666 & ~mask) << name;
  }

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
