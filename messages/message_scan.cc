// The scan: the player's undeleted messages one at a time, each passed,
// viewed or deleted.
#include <string>

#include "door/door_session.h"
#include "door/hooks.h"
#include "door/menu.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "messages/mail_processing.h"
#include "messages/message_file.h"
#include "messages/message_lines.h"
#include "messages/message_listing.h"
#include "messages/message_reading.h"
#include "model/record_layouts.h"
#include "model_door/game_directory.h"

namespace {

// The message on show, and where its records are in the file.
struct ScanVisit {
  // Refers to the walk's own file object, so deletion marks go into the image that the walk goes
  // on reading and later deletions write again.
  MessageFile& File;
  size_t FirstRecord = 0;
  size_t RecordCount = 0;
  MessageRecord Message;
  bool Viewed = false;  // the last command was V: no header before the prompt
  // Leaving the menu ends only the dialogue for one message; this flag also stops the walk in
  // ScanMessages.
  bool Quit = false;
};

void ShowMessageStart(ScanVisit& visit) {
  // The flag works once: it suppresses the header directly after a view, and the next prompt shows
  // the header again.
  if (visit.Viewed) {
    visit.Viewed = false;
    return;
  }
  PrintLine("");
  ShowMessageHeader(visit.Message);
  // Needs a line in the list. ScanMessages reads with LinesTaken::All, so records of unknown
  // empires are not dropped and cannot leave it empty.
  const MessageLine& first = *MessageLines.First;
  PrintText(ColourText(kHighlightColour) + NumberTextWidth(first.Number, 3) + ": ");
  PrintLine(ColourText(kNormalColour) + first.Record.Text + "\r\n");
}

MenuNext DeleteMessage(ScanVisit& visit) {
  if (!PromptYesNo("Delete this message?", false, DefaultsShown)) return MenuNext::Stay;
  // Marked in the file as it is now, where the message may have moved.
  const uint8_t* const first_line = MessageRecordBytes(visit.File, visit.FirstRecord);
  const Bytes records(first_line, first_line + visit.RecordCount * message_layout::kSize);
  ChangeGame([&] {
    MessageFile now = OpenMessageFile();
    size_t first = 0;
    if (!FindMessageRecords(now, records, visit.FirstRecord, &first)) return false;
    MarkMessageLinesDeleted(now, first, visit.RecordCount);
    return true;
  });
  return MenuNext::Leave;
}

void ViewMessage(ScanVisit& visit) {
  PrintLine("");
  ShowMessageHeader(visit.Message);
  ListLines(1);
  visit.Viewed = true;
}

using ScanCommand = MenuCommand<ScanVisit>;

const ScanCommand kScanMenu[] = {
    {.Line = "  --<XR Messase Scanning Menu>-- "},
    {.Line = "    Your Choices:"},
    {.Letter = 'N', .Run = [](ScanVisit&) { return MenuNext::Leave; },
     .Line = "N - Display <N>ext incoming message"},
    {.Letter = 'D', .Run = DeleteMessage, .Line = "D - <D>elete the current message"},
    {.Letter = 'Q',
     .Run = [](ScanVisit& visit) {
       visit.Quit = true;
       return MenuNext::Leave;
     },
     .Line = "Q - <Q>uit scanning messages"},
    {.Letter = 'V', .Run = RunAndStay(ViewMessage), .Line = "V - <V>iew the current message"},
    {.Letter = 'H', .Run = RunAndStay(ShowMailHelp), .Line = "H - Read <H>elp text"},
    {.Letter = 'U', .Run = RunAndStay(&Hooks.UtilityMenu), .Line = "U - <U>tility menu"},
    {.Letter = 'X', .Run = RunAndStay(&Hooks.ToggleExpert), .Line = "X - Toggle e<X>pert mode"},
    {.Letter = 'G', .Run = RunAndStay(&Hooks.ToggleAnsi), .Line = "G - Toggle ANSI <G>raphics"},
};

// U leaves the letters with H as their default: they are installed again
// before every prompt, so that the prompt shows N, which an empty answer is.
const Menu<ScanVisit> kScanDialogue = {.Prompt = "Scan Command",
                                       .Default = 'N',
                                       .Commands = kScanMenu,
                                       .Show = ShowMessageStart,
                                       .InstallEveryPrompt = true};

}  // namespace

void ScanMessages() {
  const LineList in_storage = MessageLines;
  MessageLine* const pool = LinePool;
  ResetMessageLists();
  SavedCommandSet callers_letters;
  const int16_t player = Hooks.CurrentPlayer();
  SetForeground(kNormalColour);
  PrintLine("\r\nScanning for messages addressed to " + Hooks.CurrentEmpireName() + "...\r\n");
  bool none_found = true;
  MessageFile file = OpenMessageFile();
  for (bool quit = false; !AtEnd(file) && !quit;) {
    const size_t first_record = file.next;
    // Another player's message, or a deleted one, is passed without decoding.
    const MessageSpan span = FindMessageEnd(file, LinesTaken::All);
    if (span.Receiver != player || span.Deleted) {
      file.next = span.End;
      continue;
    }
    const MessageRecord message = ReadMessage(file, LinesTaken::All);
    ScanVisit visit = {.File = file,
                       .FirstRecord = first_record,
                       .RecordCount = file.next - first_record,
                       .Message = message};
    if (visit.Message.Receiver == player && !visit.Message.Deleted) {
      none_found = false;
      RenumberLines();
      RunMenu(kScanDialogue, visit);
      quit = visit.Quit;
    }
    ReleaseAllLines();
  }
  if (none_found) PrintError("Sorry, you have no incoming messages...");
  MessageLines = in_storage;
  LinePool = pool;
}
