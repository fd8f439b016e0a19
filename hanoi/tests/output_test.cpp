// output_test.cpp - the console output of the real program going nowhere: a full device or a
// closed standard output, with the headless and with the terminal backend. The listing is not
// lost without a word: one German line names the output and the reason, and the status is 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Case {
  const char* what;
  const char* options;  // for the shell
  const char* stdoutTo;
  const char* said;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Output, ConsoleOutputThatCannotBeWrittenIsReported) {
  const std::string err =
      (std::filesystem::temp_directory_path() / ("hanoi-output-" + std::to_string(::getpid())))
          .string();
  for (const Case& c : {
           Case{"headless listing on a full device", "--headless --keys 'left left left f1 enter'",
                ">/dev/full",
                "\u201E/dev/full\u201C lie\u00DF sich nicht schreiben: kein Platz mehr"},
           Case{"headless, standard output closed", "--headless --keys 'f1 enter'", ">&-",
                "ist geschlossen"},
           // The terminal backend on plain streams: the menu page, then the input ends.
           Case{"terminal backend on a full device", "", ">/dev/full",
                "\u201E/dev/full\u201C lie\u00DF sich nicht schreiben: kein Platz mehr"},
           Case{"terminal backend, standard output closed", "", ">&-", "ist geschlossen"},
       }) {
    const std::string command =
        std::string(HANOI_PROGRAM) + " " + c.options + " </dev/null " + c.stdoutTo + " 2>" + err;
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << c.what << ": status " << raw;
    const std::string said = readAll(err);
    EXPECT_EQ(said.rfind("hanoi: Die Standardausgabe", 0), 0u) << c.what << ": " << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << c.what << ": one line: " << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
  }
  std::filesystem::remove(err);
}

}  // namespace
