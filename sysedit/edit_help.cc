// The editor's help text (H at its menu): what can be edited, and how.
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "sysedit/sysop_editor.h"

namespace {

// Plain text with no tie to the menu tables: the <z> and <q> named here match the Z and Q entries
// of the empire and planet menus, so a changed letter must be changed here too.
constexpr const char* kEditHelpLines[] = {
    "",
    "Edit Help File for Korvane ",
    "",
    "   Basically all you can edit in this are the empires and the ",
    "   Planets. You can also produce a Map, to the terminal, or to a",
    "   File, either a Default, or to a name of your own choosing  ",
    "",
    "   To edit an Empire, you need to know it's numerical ID.",
    "   Select <e> from the main menu, enter an ID, and you are",
    "   presented with all the information about the empire you",
    "   can change. You select the letter of the item to change it",
    "   Boolean items will just toggle states when you choose them",
    "   The rest will prompt you for a new vadue. No checking is",
    "   done, so you can really screw things up if you are not careful.",
    "   Enter <z> to choose another empire, and <q> to return to edit mode.",
    "",
    "   Editing Planets is similar, except you have to enter a   ",
    "   two letter planet ID to get started.",
};

}  // namespace

// The loop takes its length from the array, so help lines can be added or removed without a count
// to update.
void EditHelp() {
  for (const char* line : kEditHelpLines) PrintLine(line);
  PageQuery('M');  // a pause: the answer means nothing here
}
