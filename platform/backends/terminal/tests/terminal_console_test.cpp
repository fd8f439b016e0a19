// terminal_console_test.cpp - the console on pipes: keys until end of input, UTF-8 output,
// the lone Esc timing and the cost of polling.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

#include "platform/backends/terminal/terminal.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// A pipe whose ends are closed with it.
struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    if (::pipe(fds) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    closeWrite();
    if (read >= 0) ::close(read);
  }
  void closeWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
  void put(std::string_view bytes) const {
    ASSERT_EQ(::write(write, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string takeAll() const {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(read, buffer, sizeof buffer)) > 0)
      out.append(buffer, static_cast<size_t>(n));
    return out;
  }
};

// Takes the keys out of the queue, appending them to `out` as codes; "*" marks special keys.
void takeKeys(KeyQueue& keys, std::string& out) {
  while (!keys.empty()) {
    const Key k = keys.pop();
    if (!out.empty()) out += ' ';
    if (k.special) out += '*';
    out += std::to_string(k.code);
  }
}

std::string describe(KeyQueue& keys) {
  std::string out;
  takeKeys(keys, out);
  return out;
}

struct InputCase {
  const char* name;
  std::string_view input;
  std::string keys;
};

void PrintTo(const InputCase& c, std::ostream* os) {
  *os << '"';
  for (unsigned char b : c.input) {
    if (b >= 0x20 && b < 0x7F) {
      *os << b;
    } else {
      *os << "\\x" << std::hex << std::uppercase << int{b} << std::dec;
    }
  }
  *os << '"';
}

class PipeInputTest : public testing::TestWithParam<InputCase> {};

// Reads like a program would, taking each key as it comes, until pollKeys reports the end.
TEST_P(PipeInputTest, ReadsKeysUntilEndOfInput) {
  Pipe in, out;
  in.put(GetParam().input);
  in.closeWrite();
  auto console = makeTerminalConsole(in.read, out.write);
  console->start();
  KeyQueue keys;
  std::string got;
  for (int calls = 0; calls < 1000 && console->pollKeys(keys, 20); ++calls) takeKeys(keys, got);
  takeKeys(keys, got);
  EXPECT_EQ(got, GetParam().keys);
  EXPECT_FALSE(console->pollKeys(keys, 20));
  console->stop();
}

// clang-format off
const InputCase kInputCases[] = {
    {"Empty", "", ""},
    {"Keys", "a\x1b[A\x1b[6~\r", "97 *38 *34 13"},
    {"UmlautsAndLines", "\xc3\xa4\xc3\x9f\r\n\n", "228 223 13 13"},
    {"LoneEscAtEnd", "x\x1b", "120 27"},
    {"UnfinishedAtEnd", "y\x1b[1;", "121"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, PipeInputTest, testing::ValuesIn(kInputCases),
                         [](const testing::TestParamInfo<InputCase>& info) {
                           return info.param.name;
                         });

// More keys than the caller's queue holds wait in the console, none lost.
TEST(PipeInput, KeepsKeysThatDoNotFitTheQueue) {
  Pipe in, out;
  const std::string input(1000, 'k');
  in.put(input);
  in.closeWrite();
  auto console = makeTerminalConsole(in.read, out.write);
  console->start();
  KeyQueue keys;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!keys.full() && Clock::now() < deadline) console->pollKeys(keys, 20);
  ASSERT_TRUE(keys.full());
  int count = 0;
  do {
    while (!keys.empty()) count += keys.pop().code == 'k';
  } while (console->pollKeys(keys, 20) && Clock::now() < deadline);
  EXPECT_EQ(count, 1000);
}

TEST(PipeInput, LoneEscComesAfter50msWithoutBlocking) {
  Pipe in, out;
  auto console = makeTerminalConsole(in.read, out.write);
  console->start();
  KeyQueue keys;
  in.put("\x1b");
  const auto begin = Clock::now();
  while (keys.empty() && Clock::now() - begin < std::chrono::seconds(2)) {
    ASSERT_TRUE(console->pollKeys(keys, 1000));
  }
  const auto waited = Clock::now() - begin;
  EXPECT_EQ(describe(keys), "27");
  EXPECT_GE(waited, std::chrono::milliseconds(45));
  EXPECT_LT(waited, std::chrono::milliseconds(500));  // not the full 1000 ms wait
}

TEST(PipeInput, WaitsForInputUpToTheTimeout) {
  Pipe in, out;
  auto console = makeTerminalConsole(in.read, out.write);
  KeyQueue keys;
  const auto begin = Clock::now();
  EXPECT_TRUE(console->pollKeys(keys, 30));
  EXPECT_GE(Clock::now() - begin, std::chrono::milliseconds(25));
  EXPECT_TRUE(keys.empty());
}

// The core polls inside work loops; a million looks must cost next to nothing.
TEST(PipeInput, PollingWithoutWaitIsCheap) {
  Pipe in, out;
  auto console = makeTerminalConsole(in.read, out.write);
  KeyQueue keys;
  const auto begin = Clock::now();
  for (int i = 0; i < 1'000'000; ++i) console->pollKeys(keys, 0);
  EXPECT_LT(Clock::now() - begin, std::chrono::seconds(1));
  in.put("q");
  for (int i = 0; i < 100 && keys.empty(); ++i) console->pollKeys(keys, 5);
  EXPECT_EQ(describe(keys), "113");
}

TEST(PipeOutput, WritesWindows1252AsUtf8AndClearsWithFormFeed) {
  Pipe in, out;
  {
    auto console = makeTerminalConsole(in.read, out.write);
    console->start();
    const std::string_view text =
        "Gr\xfc\xdf"
        "e \x80 \xaf\n";
    console->write(text.data(), text.size());
    console->clearScreen();
    console->write("x", 1);
    console->flush();
  }
  out.closeWrite();
  EXPECT_EQ(out.takeAll(), "Grüße € ¯\n\fx");
}

// Past the fixed buffer the output goes out in pieces, whole characters each.
TEST(PipeOutput, LongTextGoesOutWhole) {
  Pipe in, out;
  const std::string text(10000, '\xe4');
  {
    auto console = makeTerminalConsole(in.read, out.write);
    console->write(text.data(), text.size());
    console->stop();
  }
  out.closeWrite();
  std::string expected;
  for (int i = 0; i < 10000; ++i) expected += "ä";
  EXPECT_EQ(out.takeAll(), expected);
}

}  // namespace
}  // namespace platform
