// messages.cpp - see messages.h.
#include "platform/core/messages.h"

#include <array>
#include <cerrno>
#include <cstdio>

#include "platform/core/utf8.h"
#include "platform/os/os.h"

namespace platform {
namespace {

// Four bytes have readable names. Every other byte becomes \x with two upper-case hex digits, e.g.
// 0x07 as "\x07"; hex[5] holds those four characters and the terminating zero.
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
  // takeUtf8 advances `text`, so `taken` is the number of bytes the step consumed, whether or not
  // they formed a character.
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
      // Printable characters are copied as their original bytes.
      out.append(before.substr(0, taken));
    }
  }
}

}  // namespace

// One pass counts characters, each undecodable byte counting as one. It records where character
// kHead starts, and keeps a ring with the starts of the last kTail characters. With kShownLimit 60
// that is 30 characters, then "…", then 29: exactly 60.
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
      // For input of kHead characters or fewer this never happens, and headEnd stays the whole
      // length.
      if (characters == kHead) headEnd = at + k;
      tailStarts[characters % kTail] = at + k;
    }
  }
  std::string out = "\u201E";
  // Exactly kShownLimit characters are still shown whole; only longer input is cut.
  if (characters <= kShownLimit) {
    appendEscaped(input, out);
  } else {
    appendEscaped(input.substr(0, headEnd), out);
    out += "\u2026";
    // After the loop, slot characters % kTail holds the oldest kept start. For 100 characters that
    // is slot 13, written by character 71, the first of the last 29.
    appendEscaped(input.substr(tailStarts[characters % kTail]), out);
  }
  return out + "\u201C";
}

// Maps an errno value to a German phrase; EACCES and EPERM share a text, as do EMFILE and ENFILE.
// An unlisted value shows its number, e.g. "Systemfehler 42".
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

// Each message builder passes the user's text through shown(), so quoting, escaping and shortening
// happen in one place.
std::string optionNeedsAValue(std::string_view option) {
  return "Option " + shown(option) + " braucht einen Wert.";
}

std::string optionTakesNoValue(std::string_view option, std::string_view value) {
  return "Option " + shown(option) + " nimmt keinen Wert, auch nicht " + shown(value) + ".";
}

std::string unknownOption(std::string_view option) {
  return "Unbekannte Option " + shown(option) + " (--help zeigt alle Optionen).";
}

std::string badClock(std::string_view value) {
  return "--clock erwartet eine Uhrzeit HH:MM:SS (00:00:00 bis 23:59:59), nicht " + shown(value) +
         ".";
}

std::string badSpeed(std::string_view value) {
  return "--speed erwartet eine Zahl von 0,001 bis 1000000, nicht " + shown(value) + ".";
}

std::string unknownScriptItem(std::string_view word) {
  return "unbekannter Eintrag " + shown(word) + " im Tastenskript.";
}

// `errnum` is an errno value and is explained by reasonText.
std::string cannotWriteIn(std::string_view path, int errnum) {
  return "In " + shown(path) + " kann nicht geschrieben werden (" + reasonText(errnum) + ").";
}

// The two os.h problem codes get their own sentences; any other value is taken as an errno.
std::string keyFileProblem(std::string_view path, int problem) {
  const std::string named = "Die Tastendatei " + shown(path);
  switch (problem) {
    case os::kNotRegularFile:
      return named + " ist keine gew\u00F6hnliche Datei.";
    case os::kFileTooLarge:
      return named + " ist gr\u00F6\u00DFer als 1 MB.";
    default:
      return named + " l\u00E4sst sich nicht lesen: " + reasonText(problem) + ".";
  }
}

// Defined with extern so the const array gets external linkage and matches the declaration in
// messages.h.
extern const char kHelpCommonOptions[] =
    "  --keys SKRIPT          Tastenskript, z. B. \"f1 3 enter up wait:100 esc\"\n"
    "  --keys-file DATEI      Tastenskript aus einer Datei\n"
    "  --screenshot DATEI.png Bild des Grafikfensters am Programmende speichern\n"
    "  --text-log DATEI       Texte und Ereignisse des Fensters mitschreiben\n"
    "  --clock HH:MM:SS       Uhrzeit beim Start\n"
    "  --realtime             auch mit --headless im echten Zeitma\u00DF laufen\n"
    "  --speed F              F-mal schneller laufen (F von 0,001 bis 1000000)\n"
    "  --mute                 ohne Ton\n"
    "  --help                 diese Hilfe zeigen\n"
    "  --version              die Version zeigen\n"
    "\n"
    "Tastenskript: enter esc bs tab space pgup pgdn end home left up right down f1\n"
    "f2, ein einzelnes Zeichen (5 + - a), text:ZEICHEN, code:N, wait:N (die n\u00E4chsten\n"
    "N Tastenabfragen melden keine Taste), shot:DATEI.png (Bildschirmfoto bei der\n"
    "n\u00E4chsten Tastenabfrage), close (das Grafikfenster wird geschlossen). Der Lauf\n"
    "endet, wenn das Skript aufgebraucht ist und das Programm auf eine Taste wartet.\n"
    "\n";

// Windows ends a program on Ctrl+C and on the console's close button with a status of its own
// (STATUS_CONTROL_C_EXIT); there are no signals from outside.
#ifdef _WIN32
extern const char kHelpExitStatus[] =
    "Exit-Status: 0 normales Ende; 1 kein Grafikbildschirm oder eine Ausgabe lie\u00DF\n"
    "sich nicht schreiben; 2 falsche Befehlszeile; 0xC000013A beendet durch Strg+C\n"
    "oder das Schlie\u00DFen des Konsolenfensters.\n";
#else
// Statuses follow the shell rule of 128 plus the signal number: SIGINT 2 gives 130, SIGHUP 1 gives
// 129, SIGTERM 15 gives 143.
extern const char kHelpExitStatus[] =
    "Exit-Status: 0 normales Ende; 1 kein Grafikbildschirm (auch: die Verbindung ging\n"
    "verloren) oder eine Ausgabe lie\u00DF sich nicht schreiben; 2 falsche Befehlszeile;\n"
    "128 + N beendet durch das Signal N (130 Strg+C, 129 Terminal geschlossen,\n"
    "143 SIGTERM).\n";
#endif

}  // namespace platform
