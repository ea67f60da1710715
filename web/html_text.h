// Text made safe to stand in an HTML page, in an element or an attribute.
#pragma once

#include <string>
#include <string_view>

// UTF-8 text with &, <, >, " and ' written as character references.
std::string HtmlEscaped(std::string_view utf8);

// A text of the game's files (an empire's name, the BBS's name) in the PC
// character set: each byte as its look-alike in UTF-8, then escaped.
std::string HtmlOfGameText(std::string_view pc_text);
