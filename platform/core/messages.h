// messages.h - pieces of the German messages on stderr: user input shown safely, and why a
// system call failed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Input the user gave (an option, a value, a file name, a script word) as a message shows it:
// in German quotes, control characters and bytes that are not UTF-8 written as \xNN (\n, \t,
// \e for the usual ones), and at most kShownLimit characters: a longer input shows its start
// and its end (a file's name) around "…". So a message stays one readable line whatever the
// input, and a path shows as it was typed (a Windows path with its backslashes once).
inline constexpr std::size_t kShownLimit = 60;
std::string shown(std::string_view input);

// The reason of a failed system call (errno) in German, lower case: "kein Platz mehr auf dem
// Gerät". Never the C library's English text.
std::string reasonText(int errnum);

// ---- What the platform says -----------------------------------------------------------------
// Every German sentence of the platform stands here (the programs' own texts stay with the
// programs), so that a reviewer, or a translation, finds them in one file. A message on stderr
// begins with the program's name: the printf patterns take it first.

// The command line and the key script: whole sentences, without the program's name.
std::string optionNeedsAValue(std::string_view option);
std::string optionTakesNoValue(std::string_view option, std::string_view value);
std::string unknownOption(std::string_view option);
std::string badClock(std::string_view value);
std::string badSpeed(std::string_view value);
inline constexpr char kKeysOnlyHeadless[] =
    "--keys und --keys-file gelten nur zusammen mit --headless.";
std::string unknownScriptItem(std::string_view word);
// A file to be written (--screenshot, --text-log, shot:) that cannot be.
std::string cannotWriteIn(std::string_view path, int errnum);
// A key file that cannot be read: `problem` is an errno or os.h's kNotRegularFile or
// kFileTooLarge.
std::string keyFileProblem(std::string_view path, int problem);

// While and after a run, on stderr.
inline constexpr char kNoDisplay[] =
    "%s: Kein Bildschirm f\u00FCr das Grafikfenster gefunden (ist DISPLAY gesetzt?). "
    "Ohne Fenster l\u00E4uft das Programm mit --headless.\n";
inline constexpr char kDisplayLost[] = "%s: Die Verbindung zum Grafikbildschirm ging verloren.\n";
// The program's name, then " NAME" of the file behind standard output or nothing, the reason.
inline constexpr char kOutputFailed[] =
    "%s: Die Standardausgabe%s lie\u00DF sich nicht schreiben: %s.\n";
inline constexpr char kTextLogFailed[] =
    "%s: Das Textprotokoll %s lie\u00DF sich nicht schreiben: %s.\n";
inline constexpr char kPictureFailed[] = "%s: Das Bild %s lie\u00DF sich nicht schreiben: %s.\n";
inline constexpr char kPngEncodingFailed[] = "Fehler beim Kodieren als PNG";
inline constexpr char kNoPictureInBrowser[] = "%s: Im Browser gibt es kein Bild %s.\n";

// The window while the program is held: its title's suffix, and the caption on the dimmed
// picture (Windows-1252, drawn with the picture's font).
inline constexpr char kHeldTitleSuffix[] = " - Angehalten";
inline constexpr std::string_view kHeldCaption = "Angehalten \x96 weiter mit einer Taste";

// The console's notice on a screen smaller than the page (Windows-1252): "Bitte " SCREEN " auf
// mindestens " COLUMNS " × " ROWS " Zeichen vergrößern (jetzt " COLUMNS " × " ROWS ")."
inline constexpr std::string_view kTerminalScreen = "das Terminal";
inline constexpr std::string_view kConsoleWindowScreen = "das Konsolenfenster";
inline constexpr std::string_view kTooSmallBefore = "Bitte ";
inline constexpr std::string_view kTooSmallNeeds = " auf mindestens ";
inline constexpr std::string_view kTooSmallTimes = " \xD7 ";
inline constexpr std::string_view kTooSmallNow =
    " Zeichen vergr\xF6\xDF"
    "ern (jetzt ";
inline constexpr std::string_view kTooSmallEnd = ").";

// --help: the usage line (the program's name), the keys' heading (the program's keys), the
// options' heading; the options that every program takes and the key script; the exit statuses.
inline constexpr char kHelpUsage[] = "Aufruf: %s [OPTIONEN]\n\n";
inline constexpr char kHelpKeys[] = "Tasten:\n%s\n";
inline constexpr char kHelpOptions[] = "Optionen:\n";
extern const char kHelpCommonOptions[];
extern const char kHelpExitStatus[];

}  // namespace platform
