// The sysop's chat with the caller, line by line, with word wrap at the
// right margin on both screens.
#pragma once

#include <string>

// Where the chat stands on the current line.
struct ChatLine {
  int column = 0;    // characters on the line so far
  std::string word;  // the word being typed, moved whole when it crosses the margin
};

// Characters either side may type in the chat.
bool InChatSet(int c);

// One typed character, already shown: keeps the column and the word, and
// wraps a word that crosses the right margin to the next line.
void ChatTypeCharacter(ChatLine& line, char c);
