#include "gameplay/fleet_list.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "door/line_input.h"
#include "door/prompts.h"
#include "door/terminal_output.h"
#include "door/text_format.h"
#include "gameplay/player_session.h"
#include "model/data_base.h"
#include "model/orders_file.h"

namespace {

constexpr int kLinesPerPage = 17;
constexpr const char* kPlagueLegend = "* - Marked Flight carries PLAGUE!!!";

struct FleetListing {
  int page_line = 1;
  bool left = true;
  int count = 0;
  bool plague_seen = false;
  char last_answer = ' ';
  bool aborted = false;
  // The line being built: a left entry waits for its right one, so that a
  // line goes out in one piece (nothing is sent between the two entries).
  char line[256];
  size_t length = 0;
};

void NextPageIfFull(FleetListing& list) {
  // page_line goes up only after a right entry, so a page is full at 18, after 17 lines or 34
  // fleets, and the next entry is then a left one. Once C was answered, the question is not put
  // again.
  if (list.page_line <= kLinesPerPage || list.last_answer == 'C') return;
  if (list.plague_seen) {
    PrintLine(kPlagueLegend);
    // Cleared so that the next legend speaks for the fleets listed after this one.
    list.plague_seen = false;
  }
  list.last_answer = PageQuery('M');
  if (list.last_answer == 'E') list.aborted = true;
  // After C the list runs on without a header of its own.
  if (list.last_answer != 'C') list.page_line = 1;
}

void ShowHeader() {
  PrintDay(GameDay);
  PrintLine("");
  PrintLine("           Sent       Days  Arrive            Sent       Days  Arrive");
  PrintLine("|---Ships--From---To---Ago--on Day-|---Ships--From---To---Ago--on Day-|");
}

// A left entry is the bar that opens the line and then a right entry, so
// both columns stand under the header's.
void ShowEntry(FleetListing& list, const OrderRecord& order) {
  // Written into the line's buffer: the list has thousands of entries.
  char* const entry = list.line + (list.left ? 0 : list.length);
  char* at = entry;
  auto put = [&at](std::string_view text) { at = std::copy(text.begin(), text.end(), at); };
  if (list.left) *at++ = '|';
  *at++ = order.Contaminated ? '*' : ' ';
  *at++ = ' ';
  at = WriteNumberTextWidth(at, order.FleetShips, 6);
  put("   ");
  put(std::string_view(order.From).substr(0, 2));
  put("    ");
  put(std::string_view(order.To).substr(0, 2));
  put("   ");
  at = WriteNumberTextWidth(at, order.TravelDays - order.DaysLeft, 3);
  put("     ");
  at = WriteNumberTextWidth(at, order.DaysLeft + GameDay, 3);
  put(" |");
  list.length = static_cast<size_t>(at - list.line);
  // A right entry ends its line.
  if (!list.left) {
    PrintLine(std::string_view(list.line, list.length));
    ++list.page_line;
  }
  list.left = !list.left;
}

}  // namespace

void ListFleets() {
  OrderReader orders = OpenOrderReader();
  PrintLine(" Your In Flight Ships, " + PlayerEmpire().Name);
  PrintLine("");
  FleetListing list;
  ListingKeys keys;
  OrderRecord order;
  while (!list.aborted && ReadNextOrder(orders, order)) {
    if (order.FleetOwner == CurrentEmpire) {
      NextPageIfFull(list);
      if (list.aborted) break;
      if (list.page_line == 1 && list.left) ShowHeader();
      ++list.count;
      list.plague_seen = list.plague_seen || order.Contaminated;
      ShowEntry(list, order);
    }
    // A key after the last order stops nothing.
    if (OrdersLeft(orders) > 0 && ListingKeyHit(keys)) list.aborted = true;
  }
  CloseFileReader(orders.file);
  if (!list.left) PrintLine(std::string_view(list.line, list.length));
  if (list.aborted) {
    PrintError(" You aborted... not all orders seen.");
  } else if (list.count == 0) {
    PrintError(" You have no orders pending.");
  } else {
    if (list.plague_seen) PrintLine(kPlagueLegend);
    PrintLine(" You have " + CountText(list.count, "order") + " pending.");
  }
}
