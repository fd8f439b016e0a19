// compose_table.h - a short compose table for the window's input method.
//
// On X11, opening the input method has the display library read the locale's compose table:
// for a UTF-8 locale some 5,700 sequences, a third of the window's start-up, though a program
// can only take the few hundred whose result is a character of Windows-1252. When the library
// would read the locale's own table, it is pointed at those lines of it instead (the variable
// XCOMPOSEFILE); dead keys and the Compose key type all the program's characters as before. A
// user's own table (XCOMPOSEFILE, ~/.XCompose) is left alone, as is a table that includes
// others or a locale that is not UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::sdl {

// The lines of a compose table whose result is one character of Windows-1252, in their order;
// nothing when the table includes other files.
std::optional<std::string> windows1252Lines(std::string_view table);

// The compose table named for `locale` in the compose.dir text (either of its two forms,
// "file: locale" or "file locale"), relative to the locale directory; "" when none is.
std::string composeTableFor(std::string_view composeDir, std::string_view locale);

// The locale's name as locale.alias gives it ("de_DE.utf8" -> "de_DE.UTF-8"), or itself.
std::string aliasedLocale(std::string_view aliases, std::string_view locale);

// Sets XCOMPOSEFILE to the short table of the locale's own when that is what the display
// library would read. Only while no other thread runs: it changes the environment.
void useShortComposeTable();

}  // namespace platform::sdl
