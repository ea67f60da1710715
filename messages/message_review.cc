// The review: every undeleted message to the player, each kept or let go,
// and the message file rebuilt without the ones let go.
#include <algorithm>
#include <vector>

#include "door/hooks.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "messages/mail_processing.h"
#include "messages/message_file.h"
#include "messages/message_lines.h"
#include "messages/message_listing.h"
#include "messages/message_reading.h"
#include "model_door/game_directory.h"

namespace {

// Shows a message to the player and asks whether to keep it.
bool KeepAfterReading(const MessageRecord& message) {
  ShowMessageHeader(message);
  RenumberLines();
  ListLines(1);
  return PromptYesNo("Save Msg?", true, DefaultsShown);
}

// Every message of the file in turn, as the review takes them (lines from
// known empires only); the player's undeleted ones are handed to decide,
// which says whether each is kept. The result is the kept messages as the
// rebuild writes them: only the player's are decoded into lines, the others
// are copied as their lines would be written again.
template <typename Decide>
Bytes WalkMessages(MessageFile& file, int16_t player, Decide decide) {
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
    const Bytes lines = EncodeListedMessage(false);
    if (decide(message, lines)) kept.insert(kept.end(), lines.begin(), lines.end());
    ReleaseAllLines();
  }
  return kept;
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
  // The player's answers are collected first and the file is rebuilt once
  // he has answered for every message: a hang-up meanwhile leaves the
  // message files as they were.
  std::vector<Bytes> let_go;
  WalkMessages(file, player, [&let_go](const MessageRecord& message, const Bytes& lines) {
    if (!KeepAfterReading(message)) let_go.push_back(lines);
    return true;
  });
  // Rebuilt from the file as it is now, so that what other nodes sent,
  // deleted or purged meanwhile stays: only the messages let go are left out.
  ChangeGame([&let_go, player] {
    MessageFile now = OpenMessageFile();
    std::vector<Bytes> to_drop = let_go;
    Bytes kept = WalkMessages(now, player, [&to_drop](const MessageRecord&, const Bytes& lines) {
      auto found = std::find(to_drop.begin(), to_drop.end(), lines);
      if (found == to_drop.end()) return true;
      to_drop.erase(found);
      return false;
    });
    RebuildMessageFile(kept);
    return true;
  });
  MessageLines = in_storage;
}
