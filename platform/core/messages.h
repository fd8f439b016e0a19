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

}  // namespace platform
