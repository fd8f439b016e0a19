// child_program.h - a program that a test starts and talks to: its standard input a pipe the
// test writes to, its standard output read line by line, its standard error kept in a file.
// Killed when the test is done with it, so that its window goes at once. Header only, for the
// window tests that link nothing of the platform.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::testing {

// This process's environment without the variables that `settings` ("NAME=value") set or that
// `dropped` names ("NAME="), and with `settings`.
inline std::vector<std::string> environmentWith(const std::vector<std::string>& settings,
                                                const std::vector<std::string>& dropped = {}) {
  const auto names = [](const std::string& var, const std::string& setting) {
    return var.starts_with(setting.substr(0, setting.find('=') + 1));
  };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string var = *e;
    const auto same = [&](const std::string& s) { return names(var, s); };
    if (std::none_of(settings.begin(), settings.end(), same) &&
        std::none_of(dropped.begin(), dropped.end(), same))
      env.push_back(var);
  }
  env.insert(env.end(), settings.begin(), settings.end());
  return env;
}

class ChildProgram {
 public:
  // Runs `argv` (argv[0] looked up in PATH) with the environment `env`.
  ChildProgram(std::vector<std::string> argv, std::vector<std::string> env, std::string errFile)
      : errFile_(std::move(errFile)) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
      ::close(in[0]);
      ::close(in[1]);
      return;
    }
    inWrite_ = in[1];
    outRead_ = out[0];
    std::vector<char*> envp, args;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
  }
  ~ChildProgram() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (inWrite_ >= 0) ::close(inWrite_);
    if (outRead_ >= 0) ::close(outRead_);
  }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool running() const { return pid_ > 0; }

  bool type(const std::string& text) {
    return ::write(inWrite_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }

  // The next line the program prints, without its line end; "<none>" when none comes in time.
  std::string readLine(std::chrono::milliseconds patience) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + patience;
    for (;;) {
      if (const auto nl = buffered_.find('\n'); nl != std::string::npos) {
        std::string line = buffered_.substr(0, nl);
        buffered_.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
      }
      const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
      pollfd p{outRead_, POLLIN, 0};
      if (left <= 0ms || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return "<none>";
      char chunk[256];
      const ssize_t n = ::read(outRead_, chunk, sizeof chunk);
      if (n <= 0) return "<none>";
      buffered_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // The exit status (128 + the signal's number when a signal ended it), or nothing if the
  // program still runs after `patience`.
  std::optional<int> exitStatus(std::chrono::milliseconds patience) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + patience;
    do {
      int status = 0;
      if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    } while (steady_clock::now() < deadline);
    return std::nullopt;
  }

  std::string errors() const {
    std::ifstream in(errFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string errFile_;
  pid_t pid_ = -1;
  int inWrite_ = -1;
  int outRead_ = -1;
  std::string buffered_;
};

}  // namespace platform::testing
