/*
 * Prints the two help pages and the log-in credits. ShowHelp puts a page question between a first
 * page built on each call and a second page held as a constant table. Apart from the planet count,
 * the figures and prompts quoted in the text are plain strings and must be kept in step with the
 * game's rules by hand.
 */
#include "gameplay/help_text.h"

#include <string>

#include "door/door_settings.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "model/game_parameters.h"

namespace {

constexpr const char* kCreditsFileName = "KVCRED.TXT";

// The stacking example follows the order of the prompts: aa, ab and 30 answer LaunchShips' from,
// to and quantity, and ad and ae answer EstimateTravel's start and end. A change to those prompts
// must be followed here.
constexpr const char* kSecondPage[] = {
    "",
    "   Plague is caused by overcrowding.  The more ships you ",
    "   have on a planet, the more likely it is that it will strike. ",
    "   If a planet gets it, plague will destroy some ships each day. ",
    "   It may cure itself, but to be sure, you need to reduce how ",
    "   many ships you have on that planet. ",
    "",
    "   Scouting: ",
    "   Send a single ship to a planet to see what is there. ",
    "",
    "   Basically, <L>aunch ships and conquer the Galaxy! ",
    "",
    "   You can stack commands to increase your speed   ",
    "   For Example: L:aa;ab;30;t;ad;ae;v;bb  will: ",
    "     Launch 30 ships from AA to AB,  ",
    "     Calculate time to AE from AD, and ",
    "     View around planet BB   ",
    "",
    "   See also the help file within the message system...",
    "",
    "   Good Luck, and Happy Korvaning!  ",
};

}  // namespace

void ShowHelp() {
  // Built inside the function because NumPlan is known only once the parameters have been read;
  // with NumPlan 50 the line ends in "There are 50 total."
  const std::string first_page[] = {
      "",
      "Help File for Korvane ",
      "",
      "   This is a game in which the object is to conquer all  ",
      "   the planets in the universe.  There are " + std::to_string(Parameters.NumPlan) +
          " total. ",
      "",
      "   You Start with 100 ships on a single planet.   ",
      "",
      "   Each planet produces from 1 to 15 new ships each",
      "   day, and you conquer other planets by launching     ",
      "   ships at them.  If you are the first to take a planet, ",
      "   you get to name it.   ",
      "",
      "   Travel time between planets is at least 1 day, and goes",
      "   up from that.  You will have to wait that many actual ",
      "   days before you find out if you won or not. ",
      "",
      "   Battles are random, but a good bet is to send 2 times  ",
      "   as many ships as you think might be there (see scouting,",
      "   below) , then you will have a good chance to win. ",
  };
  for (const std::string& line : first_page) PrintLine(line);
  // E skips the second page; any other answer shows it.
  if (PageQuery('M') == 'E') return;
  for (const char* line : kSecondPage) PrintLine(line);
}

void ShowCredits() {
  const std::string name = TrimTrailing(Settings.BbsName);
  PrintLine("");
  PrintLine(" --- " + name + " ---");
  PrintLine(" Proudly Presents......");
  for (int n = 0; n < 6; ++n) PrintLine("");
  PrintTextFile(kCreditsFileName, false);
}
