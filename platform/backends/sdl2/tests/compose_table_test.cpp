// compose_table_test.cpp - the short compose table: which lines stay, and which table a locale
// has. Dead keys through a real X server are in xvfb_window_test.
#include "platform/backends/sdl2/compose_table.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

TEST(ShortComposeTable, KeepsTheLinesThatTypeOneWindows1252Character) {
  // Only the first six entries are expected to stay; each later entry's trailing comment gives why
  // it goes, and the header comment and blank line go too.
  const std::string table =
      "# UTF-8 (Unicode) compose sequences\n"
      "\n"
      "<dead_acute> <e>\t\t\t: \"\xC3\xA9\"\teacute # LATIN SMALL LETTER E WITH ACUTE\n"
      "<Multi_key> <C> <equal>\t\t: \"\xE2\x82\xAC\"\tEuroSign # EURO SIGN\n"
      "<dead_diaeresis> <space>\t: \"\\\"\"\tquotedbl # QUOTATION MARK\n"
      "<Multi_key> <slash> <slash>\t: \"\\\\\"\tbackslash\n"
      "<Multi_key> <o> <e>\t\t: \"\\305\\223\"\toe # octal escapes\n"
      "<Multi_key> <s> <s>\t\t: \"\\xc3\\x9f\"\tssharp # hexadecimal escapes\n"
      "<dead_greek> <a>\t\t: \"\xCE\xB1\"\tGreek_alpha # not in Windows-1252\n"
      "<Multi_key> <p> <o> <o>\t\t: \"\xF0\x9F\x92\xA9\" # nor this\n"
      "<Multi_key> <i> <j>\t\t: \"ij\" # two characters\n"
      "<Multi_key> <period> <colon>\t: because # a keysym only\n"
      "<Multi_key> <x> <x>\t\t: \"\xC2\x85\" # a C1 control\n"
      "# <dead_acute> <a> : \"\xC3\xA1\" in a comment\n"
      "<Multi_key> <broken>\t\t: \"\xC3\xA9 # no closing quote\n";
  // Kept lines come back byte for byte and in order, with escapes and trailing comments unchanged.
  const std::string kept =
      "<dead_acute> <e>\t\t\t: \"\xC3\xA9\"\teacute # LATIN SMALL LETTER E WITH ACUTE\n"
      "<Multi_key> <C> <equal>\t\t: \"\xE2\x82\xAC\"\tEuroSign # EURO SIGN\n"
      "<dead_diaeresis> <space>\t: \"\\\"\"\tquotedbl # QUOTATION MARK\n"
      "<Multi_key> <slash> <slash>\t: \"\\\\\"\tbackslash\n"
      "<Multi_key> <o> <e>\t\t: \"\\305\\223\"\toe # octal escapes\n"
      "<Multi_key> <s> <s>\t\t: \"\\xc3\\x9f\"\tssharp # hexadecimal escapes\n";
  // The next check shows that windows1252Lines returns an optional string, with nullopt as its
  // answer for a table that includes another.
  EXPECT_EQ(windows1252Lines(table), kept);
  // A table that includes another is not cut short: the other one would be read whole anyway.
  EXPECT_EQ(windows1252Lines("include \"%L\"\n<dead_acute> <e> : \"\xC3\xA9\"\n"), std::nullopt);
  // An empty table yields an empty string, not nullopt.
  EXPECT_EQ(windows1252Lines(""), "");
}

TEST(ShortComposeTable, ALocaleFindsItsTableThroughItsAlias) {
  // Paths are matched whether or not a colon follows them, and one table can serve several
  // locales.
  const std::string composeDir =
      "#\tcompose.dir\n"
      "iso8859-1/Compose\t\tC\n"
      "en_US.UTF-8/Compose\t\tde_DE.UTF-8\n"
      "en_US.UTF-8/Compose:\t\tC.UTF-8\n"
      "pt_BR.UTF-8/Compose:\t\tpt_BR.UTF-8\n";
  const std::string aliases =
      "#\tlocale.alias\n"
      "de_DE.utf8:\t\t\t\t\tde_DE.UTF-8\n"
      "german\t\t\t\t\t\tde_DE.ISO8859-1\n";
  struct Case {
    const char* locale;
    const char* table;
  };
  // For example, "de_DE.utf8" is aliased to "de_DE.UTF-8" and then found in the second compose.dir
  // entry. "german" becomes "de_DE.ISO8859-1", which no entry names, so it gets "" like an unknown
  // locale. Unaliased locales such as "C" pass through unchanged.
  for (const Case& c :
       {Case{"de_DE.utf8", "en_US.UTF-8/Compose"}, Case{"de_DE.UTF-8", "en_US.UTF-8/Compose"},
        Case{"C.UTF-8", "en_US.UTF-8/Compose"}, Case{"pt_BR.UTF-8", "pt_BR.UTF-8/Compose"},
        Case{"C", "iso8859-1/Compose"}, Case{"german", ""}, Case{"xx_YY.UTF-8", ""}}) {
    SCOPED_TRACE(c.locale);
    // The locale is resolved through the aliases before the table is looked up.
    EXPECT_EQ(composeTableFor(composeDir, aliasedLocale(aliases, c.locale)), c.table);
  }
}

}  // namespace
}  // namespace platform::sdl
