// key_script_test.cpp - the key script of a headless run: its items and errors, and how the
// key operations follow it (polls that do not take keys, waits, the end of the script, shots,
// typed lines).
#include "platform/core/key_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/tests/support.h"
#include "platform/testing/key_rows.h"

namespace {

using namespace core_test;

// Items as short words: a key code (with * for navigation keys), wN for a wait, shot=PATH.
std::string describe(const std::vector<platform::ScriptItem>& items) {
  std::string out;
  for (const platform::ScriptItem& item : items) {
    if (!out.empty()) out += ' ';
    switch (item.kind) {
      case platform::ScriptItem::Kind::kKey:
        out += platform::testing::keyText(item.key);
        break;
      case platform::ScriptItem::Kind::kWait:
        out += 'w';
        out += std::to_string(item.count);
        break;
      case platform::ScriptItem::Kind::kShot:
        out += "shot=" + item.path;
        break;
      case platform::ScriptItem::Kind::kClose:
        out += "close";
        break;
    }
  }
  return out;
}

// The shared rows (key_rows.h): a named key by its name, a typed character by itself.
TEST(KeyScript, SharedKeyRows) {
  for (const platform::testing::NamedKey& row : platform::testing::kNamedKeys) {
    std::vector<platform::ScriptItem> items;
    EXPECT_EQ(platform::parseKeyScript(std::string(row.name), items), std::nullopt) << row.name;
    EXPECT_EQ(describe(items), platform::testing::keyText(row.key)) << row.name;
  }
  for (const platform::testing::TypedCharacter& c : platform::testing::kTypedCharacters) {
    if (c.code == 0 || c.utf8 == " ") continue;  // a blank separates items
    std::vector<platform::ScriptItem> items;
    EXPECT_EQ(platform::parseKeyScript(std::string(c.utf8), items), std::nullopt) << c.utf8;
    EXPECT_EQ(describe(items), std::to_string(c.code)) << c.utf8;
  }
}

TEST(KeyScript, ItemsGiveTheirKeyCodes) {
  struct Case {
    const char* script;
    const char* items;
  };
  for (const Case& c : {
           Case{"space PgUp END F2", "32 *33 *35 *113"},  // any case
           Case{"a : \xC3\xA4", "97 58 228"},
           Case{"text:12,5 TEXT:\xC3\x9F", "49 50 44 53 223"},
           Case{"code:0 code:255 Code:042", "0 255 42"},
           Case{"wait:0 WAIT:1000000000", "w0 w1000000000"},
           Case{"close CLOSE", "close close"},
           Case{"  \t\n  f1\n\n3  ", "*112 51"},
           Case{"f1\r\n3\v\f3\r\n", "*112 51 51"},  // a key file written on Windows
           Case{"", ""},
       }) {
    std::vector<platform::ScriptItem> items;
    EXPECT_EQ(platform::parseKeyScript(c.script, items), std::nullopt) << c.script;
    EXPECT_EQ(describe(items), c.items) << c.script;
  }
  TempDir dir;
  std::vector<platform::ScriptItem> items;
  EXPECT_EQ(platform::parseKeyScript("shot:" + dir.file("a.png") + " x", items), std::nullopt);
  EXPECT_EQ(describe(items), "shot=" + dir.file("a.png") + " 120");
}

TEST(KeyScript, BadItemsAreNamedInAGermanMessage) {
  for (const char* item : {"wait:x", "wait:", "wait:-1", "code:256", "code:", "code:1x", "foo",
                           "f3", "ab", "text:\xE2\x98\x83", "\xE2\x98\x83", "\xC3", "pgup:"}) {
    std::vector<platform::ScriptItem> items;
    const auto error = platform::parseKeyScript(std::string("enter ") + item, items);
    ASSERT_TRUE(error.has_value()) << item;
    EXPECT_NE(error->find(platform::shown(item)), std::string::npos) << *error;
    EXPECT_NE(error->find("Tastenskript"), std::string::npos) << *error;
  }
  std::vector<platform::ScriptItem> items;
  const auto error = platform::parseKeyScript("shot:/no/such/folder/x.png", items);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("/no/such/folder/x.png"), std::string::npos) << *error;
  EXPECT_NE(error->find("kann nicht geschrieben werden"), std::string::npos) << *error;
}

// ---- The key operations in a headless run ----------------------------------------------

TEST(HeadlessKeys, PollsLeaveTheKeyWaitsReportNoneAndTheRunEndsAtAWaitForMore) {
  ASSERT_TRUE(platform::testing::startHeadless({"--keys", "a wait:2 left"}));
  EXPECT_TRUE(ColorPlane_KeyPressed());
  EXPECT_TRUE(Display_KeyPressed()) << "a poll does not take the key";
  EXPECT_EQ(ColorPlane_ReadKey(), 'a');
  EXPECT_FALSE(ColorPlane_KeyPressed());
  EXPECT_FALSE(ColorPlane_KeyPressed());
  EXPECT_TRUE(ColorPlane_KeyPressed());
  EXPECT_EQ(Display_ReadKey(), 37);
  // Used up: a poll inside a work loop (output since the last poll) goes on ...
  ColorPlane_Dot(1, 1, 1);
  EXPECT_EQ(exitStatusOf([] { EXPECT_FALSE(ColorPlane_KeyPressed()); }), -1);
  // ... a wait for a key ends the run.
  EXPECT_EQ(exitStatusOf([] { ColorPlane_KeyPressed(); }), 0);
}

TEST(HeadlessKeys, ReadKeyAtTheEndOfTheScriptEndsTheRun) {
  ASSERT_TRUE(platform::testing::startHeadless({"--keys", "wait:5 x"}));
  EXPECT_EQ(ColorPlane_ReadKey(), 'x') << "a read skips the waits";
  EXPECT_EQ(exitStatusOf([] { ColorPlane_ReadKey(); }), 0);
}

TEST(HeadlessKeys, FlushKeyBufferDropsWaitingKeysOnly) {
  ASSERT_TRUE(platform::testing::startHeadless({"--keys", "a b"}));
  EXPECT_TRUE(Display_KeyPressed());
  Display_FlushKeyBuffer();
  EXPECT_EQ(Display_ReadKey(), 'b');
}

TEST(HeadlessKeys, ShotIsTakenWhenTheProgramNextAsksForAKey) {
  TempDir dir;
  const std::string shot = dir.file("mid.png");
  ASSERT_TRUE(platform::testing::startHeadless({"--keys", ("shot:" + shot + " a").c_str()}));
  EXPECT_FALSE(std::filesystem::exists(shot));
  EXPECT_EQ(ColorPlane_ReadKey(), 'a');
  EXPECT_TRUE(std::filesystem::exists(shot));
}

// The close button: a program that has only the window ends; for one that uses the console
// too it is an Esc key, and the window goes. With no window open there is nothing to close.
TEST(HeadlessKeys, CloseEndsAWindowProgramAndIsAnEscForAConsoleProgram) {
  ASSERT_TRUE(platform::testing::startHeadless({"--keys", "a close b"}));
  ColorPlane_Open();
  EXPECT_EQ(ColorPlane_ReadKey(), 'a');
  EXPECT_EQ(exitStatusOf([] { ColorPlane_ReadKey(); }), 0);

  ASSERT_TRUE(platform::testing::startHeadless({"--keys", "a close b close c"}));
  Display_WriteStr("Konsole");
  ColorPlane_Open();
  EXPECT_EQ(ColorPlane_ReadKey(), 'a');
  EXPECT_TRUE(Display_KeyPressed());
  EXPECT_EQ(GetActiveWindow(), nullptr) << "the window went with the close";
  EXPECT_EQ(Display_ReadKey(), 27);
  EXPECT_EQ(Display_ReadKey(), 'b');
  EXPECT_EQ(Display_ReadKey(), 'c');
  EXPECT_EQ(platform::testing::textLog(), "open\nclose\n");
}

// Without a display a program that has only the window ends with a message naming
// --headless; one that uses the console is told there is no window and carries on.
TEST(HeadlessKeys, NoDisplayEndsAWindowProgramButNotAConsoleProgram) {
  ASSERT_TRUE(platform::testing::startHeadless({"--keys", "a"}));
  platform::testing::withoutDisplay();
  EXPECT_EQ(exitStatusOf([] { ColorPlane_Open(); }), 1);

  ASSERT_TRUE(platform::testing::startHeadless({"--keys", "a"}));
  platform::testing::withoutDisplay();
  Display_WriteStr("Konsole");
  EXPECT_EQ(exitStatusOf([] { ColorPlane_Open(); }), -1);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(Display_ReadKey(), 'a');
  EXPECT_EQ(platform::testing::textLog(), "");
}

struct LineCase {
  const char* keys;
  std::int16_t limit;
  const char* line;
};

TEST(HeadlessKeys, ReadStrTypesEditsAndLimitsTheLine) {
  for (const LineCase& c : {
           LineCase{"text:12,5 enter", 10, "12,5"},
           LineCase{"1 2 bs 3 enter", 10, "13"},
           LineCase{"bs bs a enter", 10, "a"},
           LineCase{"left % home esc tab enter", 10, "%"},  // navigation and control keys ignored
           LineCase{"text:abcdef enter", 3, "abc"},
           LineCase{"text:abcdef enter", 0, ""},
           LineCase{"text:\xC3\xA4\xC3\x9F enter", 10, "\xE4\xDF"},
       }) {
    ASSERT_TRUE(platform::testing::startHeadless({"--keys", c.keys}));
    char line[10];
    std::uint8_t res = 99;
    ColorPlane_ReadStr(line, c.limit, res);
    EXPECT_STREQ(line, c.line) << c.keys;
    EXPECT_EQ(res, 0);
  }
  // Never more than the buffer holds; the line is echoed at the text position.
  ASSERT_TRUE(platform::testing::startHeadless({"--keys", "text:abcdef enter"}));
  ColorPlane_GotoXY(100, 200);
  char small[4];
  std::uint8_t res = 0;
  ColorPlane_ReadStr(small, 50, res);
  EXPECT_STREQ(small, "abc");
  EXPECT_NE(inked(), Points{});
  for (auto [x, y] : inked())
    EXPECT_TRUE(x >= 100 && x < 130 && y >= 180 && y < 200) << x << "," << y;
  EXPECT_EQ(platform::testing::textLog(), "text\t100\t200\tabc\n");
}

// While ReadStr waits, a text cursor (an underline at glyph rows 17 and 18) stands at the input
// position; it moves with typing and Backspace, and when the line is taken it is gone and the
// picture under it is as it was.
TEST(HeadlessKeys, ReadStrShowsATextCursorWhileItWaits) {
  struct Case {
    const char* keys;
    int cursorX;  // -1: none
  };
  const Rgb blue{0, 0, 255};
  for (const Case& c :
       {Case{"", 100}, Case{"text:ab", 120}, Case{"text:ab bs", 110}, Case{"text:abc enter", -1}}) {
    ASSERT_TRUE(platform::testing::startHeadless({"--keys", c.keys}));
    ColorPlane_Open();
    ColorPlane_SetForeColor(0, 0, 255);
    ColorPlane_Bar(100, 180, 139, 183, 1);  // under the line, cursor rows included
    ColorPlane_SetForeColor(0, 0, 0);
    ColorPlane_GotoXY(100, 200);
    char line[10];
    std::uint8_t res = 0;
    exitStatusOf([&] { ColorPlane_ReadStr(line, 9, res); });
    Points cursor;
    for (int x = 0; x < 800; ++x) {
      for (int y : {181, 182}) {
        if (dotAt(x, y) == Rgb{0, 0, 0}) cursor.emplace_back(x, y);
      }
    }
    Points want;
    for (int x = c.cursorX; c.cursorX >= 0 && x < c.cursorX + 10; ++x) {
      want.emplace_back(x, 181);
      want.emplace_back(x, 182);
    }
    EXPECT_EQ(cursor, want) << c.keys;
  }
  // The line taken, the bar shows again where the cursor stood behind "abc".
  EXPECT_EQ(platform::testing::countDots(130, 181, 139, 182, blue), 20);
}

}  // namespace
