/*
 * Replaces five characters byte by byte; this leaves UTF-8 intact, because the bytes of its longer
 * characters are all above 127 and match no case.
 */
#include "web/html_text.h"

#include "platform/pc_charset.h"

std::string HtmlEscaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string HtmlOfGameText(std::string_view pc_text) { return HtmlEscaped(PcTextToUtf8(pc_text)); }
