/*
 * Offers the mail menu, lists the player's messages and deletes those sent to him. The menu table
 * ties each letter to a routine, and the menu goes on until Q. Listing reads the message file from
 * start to end and changes nothing, while mass deletion marks messages inside ChangeGame. The
 * player's number and the empire names come through Hooks.
 */
#include "messages/mail_processing.h"

#include <string>
#include <string_view>

#include "door/door_session.h"
#include "door/help_texts.h"
#include "door/hooks.h"
#include "door/line_input.h"
#include "door/menu.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "messages/message_file.h"
#include "model_door/game_directory.h"

// MailHelp.Txt of the source tree, built in.
extern const std::string_view kMailHelpText;

void ShowMailHelp() { ShowHelpText("MailHelp.Txt", kMailHelpText); }

namespace {

struct MailVisit {};

using MailCommand = MenuCommand<MailVisit>;

// The hook commands get the address of the hook rather than the routine it holds, so the table
// does not fix the hooks' values at the moment it is built.
const MailCommand kMailMenu[] = {
    {.Line = "  --<XR Mail Processing Menu>-- "},
    {.Line = "    Your Choices:"},
    {.Letter = 'R', .Run = RunAndStay(ReviewMessages), .Line = "R - <R>eview all incoming messages"},
    {.Letter = 'M', .Run = RunAndStay(MassDelete), .Line = "M - <M>ass delete all msgs to you"},
    {.Letter = 'S', .Run = RunAndStay(ScanMessages), .Line = "S - <S>can messages addressed to you"},
    {.Letter = 'L', .Run = RunAndStay(ListMessages),
     .Line = "L - <L>ist all incoming/outgoing messages"},
    {.Letter = 'H', .Run = RunAndStay(ShowMailHelp), .Line = "H - Read <H>elp text"},
    {.Letter = 'U', .Run = RunAndStay(&Hooks.UtilityMenu), .Line = "U - <U>tility menu"},
    {.Letter = 'X', .Run = RunAndStay(&Hooks.ToggleExpert), .Line = "X - Toggle e<X>pert mode"},
    {.Letter = 'G', .Run = RunAndStay(&Hooks.ToggleAnsi), .Line = "G - Toggle ANSI <G>raphics"},
    {.Letter = 'Q', .Run = [](MailVisit&) { return MenuNext::Leave; },
     .Line = "Q - <Q>uit and return to msg menu"},
};

constexpr int kRowsBeforeQuestion = 20;
constexpr int kNameWidth = 33;

bool ListedFor(const MessageRecord& record, int16_t player) {
  return (record.Receiver == player || record.Sender == player) && !record.Deleted;
}

void ShowListingHeader() {
  PrintLine("\r\n Date   Sender                              Receiver");
  // 35 dashes are a name of 33 with a blank on either side, so the plus signs line up with the
  // bars of the rows; a change of kNameWidth must be followed here.
  PrintLine("------+" + std::string(35, '-') + "+" + std::string(35, '-'));
}

void ShowListingRow(const MessageRecord& record) {
  PrintLine(" " + NumberTextWidth(record.Day, 4) + " | " + Pad(Hooks.EmpireName(record.Sender), kNameWidth) +
            " | " + Pad(Hooks.EmpireName(record.Receiver), kNameWidth));
}

// A message takes one record for each of its lines. Reading on to the last one makes it count as a
// single row; the end of the file also stops the loop if no last line comes.
void SkipRestOfMessage(MessageFile& file, MessageRecord record) {
  while (!record.LastLine && !AtEnd(file)) record = ReadMessageHeader(file);
}

}  // namespace

void MailProcessing() {
  SetForeground(kNormalColour);
  MailVisit visit;
  const Menu<MailVisit> menu = {.Prompt = "Process Command", .Default = 'H', .Commands = kMailMenu};
  RunMenu(menu, visit);
}

void ListMessages() {
  const int16_t player = Hooks.CurrentPlayer();
  PrintLine("\r\nListing all incoming/outgoing messages for " + Hooks.CurrentEmpireName() + "...");
  MessageFile file = OpenMessageFile();
  int total = 0, row = 0;
  char answer = ' ';
  bool ended = false;
  ListingKeys keys;
  while (!AtEnd(file) && !ended && !ListingKeyHit(keys)) {
    const MessageRecord record = ReadMessageHeader(file);
    if (!ListedFor(record, player)) continue;
    ++total;
    // The 20th row brings the question before it is shown and then becomes row 1 of the next page,
    // under a new header, so a page holds 19 rows. After C one more header is shown, then the rows
    // run on without any.
    if (++row % kRowsBeforeQuestion == 0 && answer != 'C') {
      answer = PageQuery(answer);
      ended = answer == 'E';
      row = 1;
    }
    if (ended) break;
    if (row == 1) ShowListingHeader();
    ShowListingRow(record);
    SkipRestOfMessage(file, record);
  }
  if (total == 0) {
    PrintError("Sorry, no incoming/outgoing messages for you were found...");
  } else {
    PrintLine("\r\nYou currently have " + NumberText(total) + " incoming/outgoing message(s).");
  }
}

void MassDelete() {
  if (!PromptYesNo("Mass delete all incoming mail", false, DefaultsShown)) {
    PrintError("Mass mail delete aborted!");
    return;
  }
  PrintLine("\r\nDeleting all messages addressed to " + Hooks.CurrentEmpireName() + "...\r\n");
  int count = 0;
  // The question was answered before the change begins, so no wait for the player falls inside it.
  ChangeGame([&count] {
    count = MarkMessagesToDeleted(Hooks.CurrentPlayer());
    return true;
  });
  if (count > 0) {
    PrintLine(NumberText(count) + " message(s) addressed to you were deleted.");
  } else {
    PrintError("No messages were addressed to you.");
  }
}
