// pictures_and_logs.cpp - see pictures_and_logs.h.
#include "platform/testing/pictures_and_logs.h"

namespace platform::testing {

// Splits the log at each '\n' and makes one event a line; a final line break adds no empty event,
// but an empty line inside the log gives one with an empty kind. A line without a tab becomes its
// kind whole.
std::vector<LogEvent> logEvents(const std::string& log) {
  std::vector<LogEvent> events;
  std::string::size_type from = 0;
  while (from < log.size()) {
    std::string::size_type end = log.find('\n', from);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(from, end - from);
    from = end + 1;
    LogEvent e;
    const auto t1 = line.find('\t');
    e.kind = line.substr(0, t1);
    // Only text lines carry fields, split at tabs: "text\t3\t4\tHi" gives x 3, y 4, text "Hi".
    // Tabs after the third stay in the text.
    if (e.kind == "text") {
      const auto t2 = line.find('\t', t1 + 1);
      const auto t3 = line.find('\t', t2 + 1);
      e.x = std::stoi(line.substr(t1 + 1, t2 - t1 - 1));
      e.y = std::stoi(line.substr(t2 + 1, t3 - t2 - 1));
      e.text = line.substr(t3 + 1);
    }
    events.push_back(e);
  }
  return events;
}

int countLogLines(const std::string& log, const std::string& line) {
  int n = 0;
  std::size_t pos = 0;
  while ((pos = log.find(line, pos)) != std::string::npos) {
    // A match counts only if it starts a line and ends at a line break or at the log's end, so
    // "ln" inside "lnx" is not counted.
    const bool atStart = pos == 0 || log[pos - 1] == '\n';
    const std::size_t end = pos + line.size();
    if (atStart && (end == log.size() || log[end] == '\n')) ++n;
    pos = end;
  }
  return n;
}

}  // namespace platform::testing
