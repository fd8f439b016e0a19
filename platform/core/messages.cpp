// messages.cpp - see messages.h.
#include "platform/core/messages.h"

#include <array>
#include <cerrno>
#include <cstdio>

#include "platform/core/utf8.h"

namespace platform {
namespace {

void escapeByte(unsigned char b, std::string& out) {
  switch (b) {
    case '\n':
      out += "\\n";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\r':
      out += "\\r";
      return;
    case 0x1B:
      out += "\\e";
      return;
    default:
      break;
  }
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", b);
  out += hex;
}

// Each character of `text` as it is shown.
void appendEscaped(std::string_view text, std::string& out) {
  while (!text.empty()) {
    const std::string_view before = text;
    const std::optional<char32_t> u = takeUtf8(text);
    const std::size_t taken = before.size() - text.size();
    if (!u) {
      // Bytes that begin no character: each shown by its value.
      for (std::size_t i = 0; i < taken; ++i)
        escapeByte(static_cast<unsigned char>(before[i]), out);
    } else if (*u < 0x20 || *u == 0x7F) {
      escapeByte(static_cast<unsigned char>(*u), out);
    } else if (*u >= 0x80 && *u < 0xA0) {
      char code[12];
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(*u));
      out += code;
    } else {
      out.append(before.substr(0, taken));
    }
  }
}

}  // namespace

std::string shown(std::string_view input) {
  // Where each character starts (a byte that begins none counts as one): the end of the first
  // kHead, and in a ring the last kTail.
  constexpr std::size_t kHead = kShownLimit / 2, kTail = kShownLimit - kHead - 1;
  std::array<std::size_t, kTail> tailStarts{};
  std::size_t characters = 0, headEnd = input.size();
  for (std::string_view rest = input; !rest.empty();) {
    const std::size_t at = input.size() - rest.size();
    const bool whole = takeUtf8(rest).has_value();
    const std::size_t shownAs = whole ? 1 : input.size() - rest.size() - at;
    for (std::size_t k = 0; k < shownAs; ++k, ++characters) {
      if (characters == kHead) headEnd = at + k;
      tailStarts[characters % kTail] = at + k;
    }
  }
  std::string out = "\u201E";
  if (characters <= kShownLimit) {
    appendEscaped(input, out);
  } else {
    appendEscaped(input.substr(0, headEnd), out);
    out += "\u2026";
    appendEscaped(input.substr(tailStarts[characters % kTail]), out);
  }
  return out + "\u201C";
}

std::string reasonText(int errnum) {
  switch (errnum) {
    case ENOSPC:
      return "kein Platz mehr auf dem Ger\u00E4t";
#ifdef EDQUOT  // not on Windows
    case EDQUOT:
      return "Speicherkontingent ersch\u00F6pft";
#endif
    case EACCES:
    case EPERM:
      return "keine Berechtigung";
    case EROFS:
      return "das Dateisystem ist nur lesbar";
    case EISDIR:
      return "das ist ein Ordner";
    case ENOENT:
      return "Datei oder Ordner gibt es nicht";
    case ENOTDIR:
      return "ein Teil des Pfads ist kein Ordner";
    case ENAMETOOLONG:
      return "der Name ist zu lang";
    case ELOOP:
      return "zu viele symbolische Verkn\u00FCpfungen";
    case EIO:
      return "Ein-/Ausgabefehler";
    case EFBIG:
      return "die Datei wird zu gro\u00DF";
    case EBADF:
      return "die Ausgabe ist geschlossen";
    case EPIPE:
      return "der Leser hat die Verbindung geschlossen";
    case EMFILE:
    case ENFILE:
      return "zu viele offene Dateien";
    case ENXIO:
    case ENODEV:
      return "das Ger\u00E4t gibt es nicht";
    case ETXTBSY:
      return "die Datei wird gerade ausgef\u00FChrt";
    case EAGAIN:
      return "die Ausgabe nimmt gerade nichts an";
    case ENOMEM:
      return "nicht genug Speicher";
    case EINVAL:
      return "ung\u00FCltiges Ziel";
    default:
      return "Systemfehler " + std::to_string(errnum);
  }
}

}  // namespace platform
