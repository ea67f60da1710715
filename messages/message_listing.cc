/*
 * Walks the shared line list from a numbered line and prints it page by page; RenumberLines must
 * have run first.
 */
#include "messages/message_listing.h"

#include "door/line_input.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "messages/message_lines.h"

namespace {
constexpr int kLinesPerPage = 23;
}  // namespace

void ListLines(int16_t n) {
  char answer = 'M';
  int shown = 0;
  ListingKeys keys;
  for (const MessageLine* line = FindLine(n); line && answer != 'E'; line = line->Next) {
    PrintText(ColourText(kHighlightColour) + NumberTextWidth(line->Number, 3) + ": ");
    PrintLine(ColourText(kNormalColour) + line->Record.Text);
    ++shown;
    // A list of exactly 23 lines still brings the query after its last line.
    if ((answer != 'C' && shown >= kLinesPerPage) || ListingKeyHit(keys)) {
      answer = PageQuery(answer);
      shown = 0;
    }
  }
}
