// compose_table.cpp - see compose_table.h.
#include "platform/backends/sdl2/compose_table.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/cp1252.h"
#include "platform/core/utf8.h"

namespace platform::sdl {
namespace {

// Calls f(line) for each line of text, without its line end.
template <class F>
void forEachLine(std::string_view text, F f) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    f(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

std::string_view trimmedFront(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view{} : s.substr(first);
}

// The first two blank-separated words of a line, the first without a trailing colon.
bool twoWords(std::string_view line, std::string_view& first, std::string_view& second) {
  line = trimmedFront(line);
  if (line.empty() || line[0] == '#') return false;
  const std::size_t end = line.find_first_of(" \t");
  if (end == std::string_view::npos) return false;
  first = line.substr(0, end);
  if (first.back() == ':') first.remove_suffix(1);
  second = trimmedFront(line.substr(end));
  second = second.substr(0, second.find_first_of(" \t"));
  return !first.empty() && !second.empty();
}

// The bytes of the quoted string that starts at line[at] (the quote), escapes undone:
// \\, \", octal \ooo and hexadecimal \xhh. Nothing when the quote is not closed.
std::optional<std::string> quoted(std::string_view line, std::size_t at) {
  std::string bytes;
  for (std::size_t i = at + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') return bytes;
    if (c != '\\' || i + 1 == line.size()) {
      bytes += c;
      continue;
    }
    const char next = line[++i];
    int base = 0, digits = 0, value = 0;
    if (next >= '0' && next <= '7') {
      base = 8;
      --i;
    } else if (next == 'x' || next == 'X') {
      base = 16;
    }
    if (base == 0) {
      bytes += next;
      continue;
    }
    while (digits < (base == 8 ? 3 : 2) && i + 1 < line.size()) {
      const char d = line[i + 1];
      const int v = d >= '0' && d <= '9'   ? d - '0'
                    : d >= 'a' && d <= 'f' ? d - 'a' + 10
                    : d >= 'A' && d <= 'F' ? d - 'A' + 10
                                           : 99;
      if (v >= base) break;
      value = value * base + v;
      ++digits;
      ++i;
    }
    bytes += static_cast<char>(value);
  }
  return std::nullopt;
}

// Whether the line defines a sequence whose result is one Windows-1252 character.
bool typesWindows1252(std::string_view line) {
  const std::string_view body = trimmedFront(line);
  if (body.empty() || body[0] == '#') return false;
  const std::size_t quote = body.find('"');
  const std::size_t colon = body.find(':');
  if (quote == std::string_view::npos || colon == std::string_view::npos || colon > quote)
    return false;
  const std::optional<std::string> result = quoted(body, quote);
  if (!result || result->empty()) return false;
  std::string_view text = *result;
  const std::optional<char32_t> c = takeUtf8(text);
  // Latin-1 but for the C1 controls is Windows-1252 as it is.
  return c && text.empty() && *c != 0 &&
         ((*c < 0x100 && (*c < 0x80 || *c >= 0xA0)) || unicodeToCp1252(*c) != 0);
}

// A file's text, mapped for as long as the object lives.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat about;
    if (::fstat(fd, &about) == 0 && about.st_size > 0) {
      size_ = static_cast<std::size_t>(about.st_size);
      void* at = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
      if (at != MAP_FAILED) data_ = static_cast<const char*>(at);
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (data_ != nullptr) ::munmap(const_cast<char*>(data_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  bool ok() const { return data_ != nullptr; }
  std::string_view text() const { return {data_, size_}; }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// The locale that setlocale(LC_ALL, "") gives the character type, by name, when it exists and
// codes in UTF-8; "" otherwise.
std::string utf8Locale() {
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (isSet(variable)) {
      name = std::getenv(variable);
      break;
    }
  if (name == nullptr) return "";
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return "";
  const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
  ::freelocale(locale);
  return utf8 ? name : "";
}

}  // namespace

std::optional<std::string> windows1252Lines(std::string_view table) {
  std::string kept;
  bool includes = false;
  forEachLine(table, [&](std::string_view line) {
    if (trimmedFront(line).substr(0, 7) == "include") includes = true;
    if (typesWindows1252(line)) {
      kept += line;
      kept += '\n';
    }
  });
  if (includes) return std::nullopt;
  return kept;
}

std::string composeTableFor(std::string_view composeDir, std::string_view locale) {
  std::string found;
  forEachLine(composeDir, [&](std::string_view line) {
    std::string_view file, name;
    if (found.empty() && twoWords(line, file, name) && name == locale) found = file;
  });
  return found;
}

std::string aliasedLocale(std::string_view aliases, std::string_view locale) {
  std::string found(locale);
  bool done = false;
  forEachLine(aliases, [&](std::string_view line) {
    std::string_view alias, name;
    if (!done && twoWords(line, alias, name) && alias == locale) {
      found = name;
      done = true;
    }
  });
  return found;
}

void useShortComposeTable() {
  // The display library's own order: XCOMPOSEFILE, then ~/.XCompose, then the locale's table
  // in its locale directory (XLOCALEDIR may move that: then nothing is changed either).
  if (isSet("XCOMPOSEFILE") || isSet("XLOCALEDIR")) return;
  if (const char* home = std::getenv("HOME");
      home != nullptr && ::access((std::string(home) + "/.XCompose").c_str(), F_OK) == 0)
    return;
  const std::string locale = utf8Locale();
  if (locale.empty()) return;
  const std::string directory = "/usr/share/X11/locale/";
  const MappedFile composeDir(directory + "compose.dir");
  if (!composeDir.ok()) return;
  std::string file;
  if (const MappedFile aliases(directory + "locale.alias"); aliases.ok())
    file = composeTableFor(composeDir.text(), aliasedLocale(aliases.text(), locale));
  if (file.empty()) file = composeTableFor(composeDir.text(), locale);
  if (file.empty()) return;
  const MappedFile table(directory + file);
  if (!table.ok()) return;
  const std::optional<std::string> lines = windows1252Lines(table.text());
  if (!lines || lines->empty()) return;
  // In memory, for as long as the program runs; the library opens it again by name.
  const int fd = ::memfd_create("compose", MFD_CLOEXEC);
  if (fd < 0) return;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (::write(fd, lines->data(), lines->size()) != static_cast<ssize_t>(lines->size()) ||
      ::access(path.c_str(), R_OK) != 0) {
    ::close(fd);
    return;
  }
  ::setenv("XCOMPOSEFILE", path.c_str(), 1);
}

}  // namespace platform::sdl
