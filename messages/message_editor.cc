/*
 * Lets the player write, change and send one message, whose lines stay in MessageLines after a
 * visit unless he destroys them. A visit either resumes the stored message or starts with an
 * addressee and first lines, then runs the menu. Sender, receiver and day travel in the visit's
 * template, which is copied into each line added. MessageLines.Count is read here only after
 * RenumberLines. Sending appends the stored lines to the message file inside ChangeGame.
 */
#include "messages/message_editor.h"

#include <string>

#include "door/door_session.h"
#include "door/hooks.h"
#include "door/line_input.h"
#include "door/menu.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "messages/find_replace.h"
#include "messages/hook_commands.h"
#include "messages/line_entry.h"
#include "messages/mail_processing.h"
#include "messages/message_file.h"
#include "messages/message_lines.h"
#include "messages/message_listing.h"
#include "model/file_names.h"
#include "model_door/game_directory.h"

namespace {

constexpr size_t kTextLimit = 75;

// One visit of the editor: every line added is a copy of the template.
struct EditorVisit {
  // Text is overwritten for each new line, so it does not matter that a resumed message brings its
  // first line's text along.
  MessageRecord Template;
};

int16_t EnterAddressee() {
  SetForeground(kNormalColour);
  PrintLine(" Enter The ID of Player you wish to communicate with, 0 for list.");
  for (;;) {
    const int16_t answer = PromptNumber("Player ID?", 0, DefaultsShown);
    if (answer == 0) {
      Hooks.ListPlayers();
      continue;
    }
    // The hook gets the number only when it is in range, and its verdict comes back in active,
    // which is then tested again.
    bool active = answer >= 1 && answer <= Hooks.EmpireCount();
    if (active) Hooks.EmpireActive(answer, active);
    if (active) return answer;
    InputRejected("a Player");
  }
}

void ShowAddressee(int16_t empire) {
  PrintText(ColourText(kNormalColour) + "Message is addressed to: ");
  PrintLine(ColourText(kSpecialColour) + Hooks.EmpireName(empire));
  SetForeground(kNormalColour);
}

void DeleteLine(int16_t n) {
  RenumberLines();
  if (n < 1 || n > MessageLines.Count) {
    PrintError("Line " + NumberText(n) + " not found!");
    return;
  }
  MessageLine* before = n > 1 ? FindLine(static_cast<int16_t>(n - 1)) : nullptr;
  MessageLine* line = before ? before->Next : MessageLines.First;
  if (before) {
    before->Next = line->Next;
  } else {
    MessageLines.First = line->Next;
  }
  if (MessageLines.Last == line) MessageLines.Last = before;
  ReleaseLine(line);
  RenumberLines();
  SetForeground(kNormalColour);
  PrintLine("Line " + NumberText(n) + " deleted");
}

void AddSignatureLine(const MessageRecord& line_template) {
  MessageRecord record = line_template;
  record.Text = (Hooks.CurrentEmpireName() + " on " + DateText() + " at " + TimeText() + "  ")
                    .substr(0, kTextLimit);
  SetForeground(kNormalColour);
  PrintLine(" Added Line:");
  PrintLine(ColourText(kInputColour) + "  >" + record.Text);
  RenumberLines();
  InsertLineAfter(record, MessageLines.Count);
  RenumberLines();
  SetForeground(kNormalColour);
}

// The message stays in storage: it can be sent again, to another addressee
// after N.
MenuNext SendMessage(EditorVisit& visit) {
  RenumberLines();
  if (!MessageLines.First) {
    PrintError("Ha... that msg is empty!  Not sent!!");
    return MenuNext::Stay;
  }
  if (!PromptYesNo("Ok To Send", true, DefaultsShown)) {
    PrintError("Have it your way, not Sent!");
    return MenuNext::Stay;
  }
  // The template is not passed on: what goes out are the stored lines, with the addressee they
  // carry themselves.
  ChangeGame([] {
    AppendMessage(FileNames.MessageFileName);
    return true;
  });
  PrintDay(Hooks.CurrentDay());
  PrintLine(ColourText(kHighlightColour) + NumberTextWidth(MessageLines.Count, 3) +
            " lines sent to: " + Hooks.EmpireName(visit.Template.Receiver));
  SetForeground(kNormalColour);
  return MenuNext::Stay;
}

MenuNext AddSignature(EditorVisit& visit) {
  AddSignatureLine(visit.Template);
  return MenuNext::Stay;
}

MenuNext ListFrom(EditorVisit& visit) {
  const int16_t start = PromptNumber("Start where", 1, DefaultsShown);
  RenumberLines();
  // With an empty message the count is 0, so even the default of 1 is refused.
  if (start < 1 || start > MessageLines.Count) {
    PrintError("Invalid line number");
  } else {
    ShowAddressee(visit.Template.Receiver);
    ListLines(start);
  }
  return MenuNext::Stay;
}

MenuNext InsertLines(EditorVisit& visit) {
  int16_t position = PromptNumber("Insert After", 0, DefaultsShown);
  EnterLines(position, visit.Template);
  return MenuNext::Stay;
}

MenuNext ContinueAtBottom(EditorVisit& visit) {
  RenumberLines();
  int16_t position = MessageLines.Count;
  EnterLines(position, visit.Template);
  return MenuNext::Stay;
}

MenuNext DeleteAskedLine(EditorVisit&) {
  PrintText("Line number to Delete");
  const int16_t n = PromptNumber(" (0 aborts) ", 0, DefaultsShown);
  if (n < 1) {
    PrintError("   ...aborted!");
  } else {
    DeleteLine(n);
  }
  return MenuNext::Stay;
}

MenuNext ChangeAddressee(EditorVisit& visit) {
  SetForeground(kHighlightColour);
  PrintLine("Changing Addressee...");
  visit.Template.Receiver = EnterAddressee();
  // The template covers only lines added from now on; the lines in storage need the new addressee
  // as well, or one message would carry two.
  SetAddressee(visit.Template.Receiver);
  ShowAddressee(visit.Template.Receiver);
  SetForeground(kNormalColour);
  return MenuNext::Stay;
}

MenuNext ZapMessage(EditorVisit&) {
  if (PromptYesNo("Destroy Message", false, DefaultsShown)) ReleaseAllLines();
  return MenuNext::Stay;
}

MenuNext QuitEditor(EditorVisit&) {
  // An empty store is left without a question. The default answer keeps the lines for the next
  // visit, a No releases them, and the editor is left either way.
  if (MessageLines.First && !PromptYesNo("Save existing message for later", true, DefaultsShown)) {
    ReleaseAllLines();
  }
  return MenuNext::Leave;
}

void ShowHelpFile() { PrintTextFile("MsgHelp.Txt", true); }
void SayNotImplemented() { PrintLine("Not Implemented yet.. Any Volunteers?"); }

using EditorCommand = MenuCommand<EditorVisit>;

const EditorCommand kEditorMenu[] = {
    {.Line = "  --<XR Message Main Menu>-- "},
    {.Line = "    Your Choices:"},
    {.Letter = 'L', .Run = ListFrom, .Line = "L - <L>ist msg, or part"},
    {.Letter = 'I', .Run = InsertLines, .Line = "I - <I>nsert lines"},
    {.Letter = 'C', .Run = ContinueAtBottom, .Line = "C - <C>ontinue at bottom"},
    {.Letter = 'D', .Run = DeleteAskedLine, .Line = "D - <D>elete a line"},
    {.Letter = 'E', .Run = ActionCommand<EditorVisit, EditRange>, .Line = "E - <E>dit Range of Entrys"},
    {.Letter = 'M', .Run = ActionCommand<EditorVisit, SayNotImplemented>, .Line = "M - <M>ove a Entry"},
    {.Letter = 'T', .Run = AddSignature, .Line = "T - Add <T>imeDate and signature   "},
    {.Letter = 'N', .Run = ChangeAddressee, .Line = "N - <N>ew Addressee"},
    {.Letter = 'S', .Run = SendMessage, .Line = "S - <S>end message"},
    {.Letter = 'Z', .Run = ZapMessage, .Line = "Z - <Z>ap message out of storage"},
    {.Letter = 'H', .Run = ActionCommand<EditorVisit, ShowHelpFile>, .Line = "H - Display <H>elp File"},
    {.Letter = 'U', .Run = UtilityMenuCommand<EditorVisit>, .Line = "U - <U>tility menu"},
    {.Letter = 'Q', .Run = QuitEditor, .Line = "Q - <Q>uit the messages section"},
    {.Letter = 'X', .Run = ToggleExpertCommand<EditorVisit>, .Line = "X - Toggle e<X>pert mode"},
    {.Letter = 'G', .Run = ToggleAnsiCommand<EditorVisit>, .Line = "G - Toggle ANSI <G>raphics"},
    {.Letter = 'P', .Run = ActionCommand<EditorVisit, MailProcessing>, .Line = "P - <P>rocess incoming mail"},
};

// A new message: the addressee, then its first lines. False when none was
// typed.
bool BeginNewMessage(EditorVisit& visit) {
  visit.Template.Receiver = EnterAddressee();
  if (!Session.StackedInput.empty()) {
    // EnterLines sets the stacked input aside and puts it back when the typing ends, so what is
    // left over from the addressee's answer would otherwise reach the menu as commands.
    PrintError("Flushing command buffer, contents: " + Session.StackedInput);
    Session.StackedInput.clear();
  }
  SetForeground(kNormalColour);
  visit.Template.Sender = Hooks.CurrentPlayer();
  visit.Template.Day = Hooks.CurrentDay();
  ShowAddressee(visit.Template.Receiver);
  PrintLine("Enter text of message, Null line finishes, no lines aborts msg");
  int16_t position = 0;
  EnterLines(position, visit.Template);
  // The store was empty when this began, so a first line left empty leaves First null, which is
  // the sign of an aborted message.
  if (MessageLines.First) return true;
  PrintError("Message aborted");
  return false;
}

}  // namespace

void MessageEditor() {
  // Built before the editor's letters are installed, so that the caller's letters are the ones
  // saved, and they come back on the early return too.
  SavedCommandSet callers_letters;
  InstallCommands(MenuLetters<EditorVisit>(kEditorMenu), 'H');
  SetForeground(kNormalColour);
  PrintLine("Message System... 'X' toggles menus");
  EditorVisit visit;
  if (MessageLines.First) {
    SetForeground(kHighlightColour);
    PrintLine("You have an existing Message in storage...");
    // The first stored line supplies sender, receiver and day, so lines added now match the old
    // ones even if the game day has moved on.
    visit.Template = MessageLines.First->Record;
    ShowAddressee(visit.Template.Receiver);
  } else if (!BeginNewMessage(visit)) {
    return;
  }
  SetForeground(kNormalColour);
  const Menu<EditorVisit> menu = {.Prompt = "Msg Command", .Default = 'H', .Commands = kEditorMenu};
  RunMenu(menu, visit);
}
