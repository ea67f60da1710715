/*
 * Builds the two status texts from Session and Settings and paints them on the bottom two rows of
 * the local window. Drawing borrows the console's window, colours and cursor, then hands them back
 * so that the caller's text continues where it was.
 */
#include "door/status_line.h"

#include "door/door_session.h"
#include "door/door_settings.h"
#include "door/supervision.h"
#include "door/text_format.h"
#include "platform/console.h"

namespace {

// The vertical bar of the PC's box-drawing characters.
constexpr char kBar = static_cast<char>(179);
constexpr int kStatusForeground = 14;  // yellow
constexpr int kStatusBackground = 2;   // green

std::string LineTag() {
  if (Settings.LocalMode) return "<LOCAL>";
  // Only the last digit is shown, so port 12 gives "<COM2>".
  return std::string("<COM") + static_cast<char>('0' + Settings.CommPort % 10) + ">";
}

}  // namespace

StatusLines StatusLineTexts(std::string_view now) {
  StatusLines lines;
  lines.First = std::string(" On<CHAT>Off ") + kBar + " F9 Snoop " + kBar +
                " $$ Quenvardistelmor $$ " + kBar + " " + Pad(Settings.UserName, 25);
  // GameVersion goes in at its own length; the rest takes 75 characters in local mode and 74 with
  // a port tag.
  lines.Second = std::string(" F10  ") + kBar + "  Esc " + kBar + " F1 Eject " + kBar + "  " +
                 Centre(Session.GameTitle, 17) + Session.GameVersion + " " + kBar + " " + "On:" +
                 Pad(Session.StartTime, 5) + " Now:" + Pad(now, 8) + LineTag();
  return lines;
}

void DrawStatusLine() {
  if (!Session.SnoopOn && !Settings.LocalMode) return;
  StatusLines lines = StatusLineTexts(TimeText());
  int x = ConsoleWhereX();
  int y = ConsoleWhereY();
  ConsoleSetWindow(Session.X1, Session.Y2 - 1, Session.X2, Session.Y2);
  ConsoleSetColours(kStatusForeground, kStatusBackground);
  ConsoleClearWindow();
  ConsoleWriteLine(lines.First);
  // No line end: the window must not scroll.
  ConsoleWrite(lines.Second);
  ConsoleSetColours(Session.Foreground, Session.Background);
  ConsoleSetWindow(Session.X1, Session.Y1, Session.X2, Session.Y2 - 2);
  // The position was read in the text window, so it is set only after that window is back.
  ConsoleGotoXY(x, y);
}
