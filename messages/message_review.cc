// The review: every undeleted message to the player, each kept or let go,
// and the message file rebuilt without the ones let go.
#include "door/hooks.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "messages/mail_processing.h"
#include "messages/message_file.h"
#include "messages/message_lines.h"
#include "messages/message_listing.h"
#include "messages/message_reading.h"
#include "model/game_change.h"

namespace {

// Shows a message to the player and asks whether to keep it.
bool KeepAfterReading(const MessageRecord& message) {
  ShowMessageHeader(message);
  RenumberLines();
  ListLines(1);
  return PromptYesNo("Save Msg?", true, DefaultsShown);
}

}  // namespace

void ReviewMessages() {
  const LineList in_storage = MessageLines;
  const int16_t player = Hooks.CurrentPlayer();
  if (!HasUndeletedMessage(player)) {
    PrintError("sorry, You have no undeleted messages...");
    return;
  }
  MessageFile file = OpenMessageFile();
  PrintLine("");
  PrintText("Messages, Today's ");
  PrintDay(Hooks.CurrentDay());
  PrintLine(" ");
  // The kept messages are collected first and the file is replaced once the
  // player has answered for every message: a hang-up meanwhile leaves the
  // message files as they were.
  // Only the player's messages are decoded into lines to be shown; the others
  // are copied as their lines would be written again.
  Bytes kept;
  kept.reserve(file.data.size());
  while (!AtEnd(file)) {
    const MessageSpan span = FindMessageEnd(file, LinesTaken::FromKnownEmpires);
    if (span.Receiver != player || span.Deleted) {
      CopyMessage(file, span, LinesTaken::FromKnownEmpires, kept);
      continue;
    }
    MessageLines.First = MessageLines.Last = nullptr;
    const MessageRecord message = ReadMessage(file, LinesTaken::FromKnownEmpires);
    if (KeepAfterReading(message)) {
      const Bytes lines = EncodeListedMessage(false);
      kept.insert(kept.end(), lines.begin(), lines.end());
    }
    ReleaseAllLines();
  }
  BeginGameChange();
  RebuildMessageFile(kept);
  CommitGameChange();
  MessageLines = in_storage;
}
