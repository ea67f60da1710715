/*
 * Draws small hand-built galaxies and compares the text, character by character in most places,
 * with what the caller was sent or what went into the map file. The fixture clears the global game
 * state, Galaxy fills it, and a test then calls DrawMapSection for one rectangle of the map or
 * ShowMap for the whole of it. TakeSent gives the caller's side and file_.text the file's side.
 * Answers have to be queued before the call, because the prompts read them while ShowMap runs.
 */
#include "model_door/map_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/data_base.h"
#include "model/game_parameters.h"
#include "model/planet_id.h"
#include "tests/door/door_test_support.h"

namespace {

// Column, row and owning empire, in that order: {1, 3, 4} is column 1, row 3, empire 4.
struct Placed {
  int x, y, owner;
};

class MapRenderTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    // The map looks for a key after every planet, often twice in a row: that
    // is no wait for the caller.
    Recorder.hang_up_when_input_ends = false;
    // These are globals that outlive a test. Galaxy writes only the slots it needs, so planets of
    // a larger galaxy would otherwise stay behind it.
    Parameters = GameParameters{};
    CurrentEmpire = 0;
    Empires = {};
    Planets = {};
    PlanetOrder = {};
  }
  void TearDown() override { CurrentEmpire = 0; }

  // Planets 1, 2, ... at the given places; the sorted list by row, then column.
  static void Galaxy(int map_size, const std::vector<Placed>& planets) {
    Parameters.MapSize = static_cast<int16_t>(map_size);
    Parameters.NumPlan = static_cast<int16_t>(planets.size());
    for (size_t k = 0; k < planets.size(); ++k) {
      // Slot 0 stays unused, so the first planet given is number 1 with the id AA, the second is
      // AB, and so on.
      PlanetRecord& p = Planets[k + 1];
      p.Id = PlanetIdText(static_cast<int>(k + 1));
      p.X = static_cast<int16_t>(planets[k].x);
      p.Y = static_cast<int16_t>(planets[k].y);
      p.Owner = static_cast<int16_t>(planets[k].owner);
      PlanetOrder[k + 1] = PlanetSortEntry{p.Id, p.X, p.Y};
    }
    // Sorts only the filled slots 1 to size. The cleared entries behind them have to stay out, or
    // their zero rows would move to the front.
    std::sort(PlanetOrder.begin() + 1, PlanetOrder.begin() + 1 + planets.size(),
              [](const PlanetSortEntry& a, const PlanetSortEntry& b) {
                return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
              });
  }

  // Splits at "\r\n" and drops the line ends. Text after the last one is not returned but fails
  // the check below, so a map that stops in mid-line is noticed.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
  }

  TextWriter file_ = CreateTextWriter("unused.txt");
};

// ANSI colours, all bold or reset first: cyan for the row labels, plain white between, yellow for
// the player's own planets.
const std::string kSpecial = Esc("[0;36;1m"), kNormal = Esc("[0;37m"), kInput = Esc("[0;33;1m");

TEST_F(MapRenderTest, OneSectionWithHeadersAndLabelsOnBothSides) {
  Galaxy(3, {{2, 1, 0}, {1, 3, 4}, {3, 3, 0}});
  bool abort = false;
  // The first two numbers are the first column and row. 'B' asks for the header above and below,
  // and for row labels on both sides. A cell is three characters wide, either an id and a blank or
  // a dot and two blanks.
  DrawMapSection(1, 1, 3, 3, 'B', 'B', false, file_, true, abort);
  EXPECT_FALSE(abort);
  EXPECT_EQ(TakeSent(),
            "     1  2  3\r\n"
            "  1 .  AA .    1 \r\n"
            "  2 .  .  .    2 \r\n"
            "  3 AB .  AC   3 \r\n"
            "     1  2  3\r\n");
}

TEST_F(MapRenderTest, HeaderAndLabelModes) {
  Galaxy(3, {{2, 1, 0}, {1, 3, 0}, {3, 3, 0}});
  struct Case {
    char header, labels;
    const char* expected;
  };
  // 'U' puts the header above only, 'D' below only; 'L' and 'R' choose the side of the row labels;
  // 'N' leaves either out. Without left labels a row still starts with one blank, and the header
  // loses its three leading blanks to stay in line with it.
  const Case cases[] = {
      {'U', 'L', "     2  3\r\n  2 .  .  \r\n  3 .  AC \r\n"},
      {'D', 'R', " .  .    2 \r\n .  AC   3 \r\n  2  3\r\n"},
      {'N', 'N', " .  .  \r\n .  AC \r\n"},
  };
  for (const Case& c : cases) {
    bool abort = false;
    DrawMapSection(2, 2, 3, 3, c.header, c.labels, false, file_, true, abort);
    EXPECT_EQ(TakeSent(), c.expected) << c.header << c.labels;
  }
}

TEST_F(MapRenderTest, TheWindowShowsOwnPlanetsInCapitalsAndColour) {
  Galaxy(3, {{2, 1, 0}, {1, 3, 4}, {3, 3, 5}});
  CurrentEmpire = 4;
  Session.AnsiOn = true;
  bool abort = false;
  // AB belongs to empire 4, the current one, and comes out in capitals; AC belongs to empire 5 and
  // is in small letters. The same row drawn plain below has both in capitals.
  DrawMapSection(1, 3, 3, 3, 'N', 'B', false, file_, false, abort);
  EXPECT_EQ(TakeSent(), kSpecial + "  3 " + kNormal + kInput + "AB " + kNormal + ".  ac " + kSpecial +
                            "  3 \r\n" + kNormal);
  // Plain: capitals, no colour at all.
  DrawMapSection(1, 3, 3, 3, 'U', 'B', false, file_, true, abort);
  EXPECT_EQ(TakeSent(), "     1  2  3\r\n  3 AB .  AC   3 \r\n");
}

TEST_F(MapRenderTest, AKeyHitStopsTheDrawing) {
  Galaxy(3, {{2, 1, 0}, {1, 3, 0}, {3, 3, 0}});
  bool abort = false;
  FeedCallerInput("x");  // seen after the first planet
  DrawMapSection(1, 1, 3, 3, 'B', 'B', false, file_, true, abort);
  EXPECT_TRUE(abort);
  // The header is out, but row 1 is not: the key is seen after AA, before the row is complete, and
  // a row is sent only as a whole.
  EXPECT_EQ(TakeSent(), "     1  2  3\r\n");
  // abort is still true from the call before, so not even the header is drawn.
  DrawMapSection(1, 1, 3, 3, 'B', 'B', false, file_, true, abort);
  EXPECT_EQ(TakeSent(), "");

  abort = false;
  FeedCallerInput("x");  // a map file is never cut short by a key
  DrawMapSection(1, 1, 3, 3, 'B', 'B', true, file_, true, abort);
  EXPECT_FALSE(abort);
  EXPECT_EQ(file_.text,
            "     1  2  3\r\n  1 .  AA .    1 \r\n  2 .  .  .    2 \r\n  3 AB .  AC   3 \r\n"
            "     1  2  3\r\n");
}

// The columns' numbers as the header line writes them.
std::string Header(int from, int to, bool left_labels) {
  // Three characters a column: Header(9, 10, false) is "  9 10". The three extra blanks make up
  // for the row labels.
  std::string text = left_labels ? "   " : "";
  for (int x = from; x <= to; ++x) text += (x < 10 ? "  " : " ") + std::to_string(x);
  return text;
}

std::string Empty(int cells) {
  std::string text;
  for (int i = 0; i < cells; ++i) text += ".  ";
  return text;
}

TEST_F(MapRenderTest, ThirtyColumnsAtWidthEightyIntoAFile) {
  Galaxy(30, {{1, 1, 0}, {25, 1, 0}, {26, 1, 0}, {30, 30, 0}});
  TypeWhenAsked("\r");  // the default width, 80: 24 columns a section
  ShowMap(false, true, file_);
  EXPECT_NE(TakeSent().find("Pick a width for creation of this map."), std::string::npos);
  const std::vector<std::string> lines = Lines(file_.text);
  ASSERT_EQ(lines.size(), 3u + 2 * (1 + 30 + 1 + 4));
  for (int n : {0, 1, 2, 35, 36, 37, 38, 71, 72, 73, 74}) EXPECT_EQ(lines[n], " ") << n;
  // Columns 1 to 25 with labels on the left.
  EXPECT_EQ(lines[3], Header(1, 25, true));
  EXPECT_EQ(lines[4], "  1 AA " + Empty(23) + "AB ");
  EXPECT_EQ(lines[33], " 30 " + Empty(25));
  EXPECT_EQ(lines[34], Header(1, 25, true));
  // Columns 26 to 30 with labels on the right.
  EXPECT_EQ(lines[39], Header(26, 30, false));
  EXPECT_EQ(lines[40], " AC " + Empty(4) + "  1 ");
  EXPECT_EQ(lines[69], " " + Empty(4) + "AD  30 ");
  EXPECT_EQ(lines[70], Header(26, 30, false));
}

TEST_F(MapRenderTest, FiftyColumnsAtWidthEightyEndWithTheLastSectionThatHasColumns) {
  Galaxy(50, {{26, 2, 0}, {50, 2, 0}});
  TypeWhenAsked("80\r");
  ShowMap(false, false, file_);
  std::vector<std::string> lines = Lines(TakeSent());
  // The width question and its answer, after the first three lines.
  ASSERT_EQ(lines.at(3), "Pick a width for creation of this map.");
  EXPECT_EQ(lines.at(4), "Map Width[80]>80\r");  // the echoed Enter
  lines.erase(lines.begin() + 3, lines.begin() + 5);
  ASSERT_EQ(lines.size(), 3u + 2 * (1 + 50 + 1 + 4));
  EXPECT_EQ(lines[3], Header(1, 25, true));
  EXPECT_EQ(lines[5], "  2 " + Empty(25));
  EXPECT_EQ(lines[59], Header(26, 50, false));
  EXPECT_EQ(lines[61], " AA " + Empty(23) + "AB   2 ");
  EXPECT_EQ(lines[110], Header(26, 50, false));
  EXPECT_EQ(lines.back(), " ");
}

TEST_F(MapRenderTest, AKeyHitEndsTheWholeMap) {
  Galaxy(30, {{1, 1, 0}, {25, 1, 0}, {26, 1, 0}, {30, 30, 0}});
  TypeWhenAsked("\r");
  // Both planets seen by then, in columns 1 and 25, lie in row 1, so that row is never finished or
  // sent.
  TypeWhenAsked("x");  // seen after the second planet of the first section
  ShowMap(false, false, file_);
  // No rows, no bottom header, no closing blank lines and no second section.
  const std::string sent = TakeSent();
  EXPECT_TRUE(sent.ends_with("Map Width[80]>\r\r\n" + Header(1, 25, true) + "\r\n")) << sent;
}

TEST_F(MapRenderTest, TheWidthIsAskedWithinBoundsOrTakenFromThePlayer) {
  Galaxy(4, {{1, 1, 0}});
  struct Case {
    int16_t empire;
    int16_t stored;
    const char* typed;
    const char* asked;     // what the width question says, "" for none
    const char* rejected;  // the complaint about the first answer, "" for none
    int16_t stored_after;
    const char* header;    // the first section's column numbers
  };
  // Without an empire the width is asked and not stored. An empire's width of -1 means it is asked
  // and the accepted answer kept; a stored 12 is used without a question, though 32 is the least
  // that could be typed.
  const Case cases[] = {
      // 8 leaves no room for a column; 12 gives 2 columns a section.
      {0, -1, "8\r12\r", "Pick a width", "between 9 and 32767 inclusive", -1, "     1  2  3"},
      {1, -1, "20\r33\r", "you haven't chosen", "between 32 and 132 inclusive", 33, "     1  2  3  4"},
      {1, 12, "", "", "", 12, "     1  2  3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CurrentEmpire = c.empire;
    Empires[1].MapWidth = c.stored;
    // Queues the answers one by one, so that the second waits for the repeated question. A typed
    // text must end in "\r", since the loop steps past the one it finds.
    for (const char* a = c.typed; *a;) {
      const char* end = std::strchr(a, '\r') + 1;
      TypeWhenAsked(std::string(a, end));
      a = end;
    }
    file_.text.clear();
    ShowMap(false, true, file_);
    const std::string said = TakeSent();
    // A stored width must leave the caller's screen silent. The two searches below cannot show
    // that, because an empty string is found in any text.
    EXPECT_EQ(said.empty(), *c.asked == 0) << said;
    EXPECT_NE(said.find(c.asked), std::string::npos) << said;
    EXPECT_NE(said.find(c.rejected), std::string::npos) << said;
    EXPECT_EQ(Empires[1].MapWidth, c.stored_after);
    EXPECT_EQ(Lines(file_.text).at(3), c.header);
  }
}

TEST_F(MapRenderTest, TheCaptureQuestion) {
  Galaxy(2, {{1, 1, 0}});
  TypeWhenAsked("n\r");
  ShowMap(true, false, file_);
  const std::string said = TakeSent();
  EXPECT_EQ(said.find("\r\nYou should capture this map and print it as an aid in game play.\r\n\r\n"), 0u);
  EXPECT_NE(said.find("\"Y-ready to capture | N-Please abort!\" <Y/[N]> "), std::string::npos);
  // Answering no ends the call before the width is asked.
  EXPECT_EQ(said.find("Pick a width"), std::string::npos);

  TypeWhenAsked("y\r");
  TypeWhenAsked("\r");
  ShowMap(true, false, file_);
  EXPECT_NE(TakeSent().find(" \r\n \r\n \r\nPick a width"), std::string::npos);
}

}  // namespace
