// Typed input. A typed line is kept in Session.StackedInput and every prompt
// takes the next answer from it, so a caller can type answers ahead. Waiting
// blocks in poll() on the local keyboard and the caller's line; the carrier
// is tested at every wake-up.
#pragma once

#include <string>
#include <string_view>

// One character of the line-input set (codes 8, 9, 10, 13, 19, 24 and 32 to
// 126) from the local keyboard or the caller, neither echoed nor edited, for
// an editor that reads its own characters. The sysop's keys act and the
// carrier is watched while it waits, as in ReadLine.
int WaitForTypedCharacter();

// Reads one typed line into StackedInput (echoed, with backspace, Escape and
// code 24 editing, at most 201 characters kept). Runs the time check first.
void ReadLine();

// The next answer: a run of letters and digits. An empty line takes the
// default (took_default, answer left unchanged) when allow_default is set,
// else earns the "Well?... " reminder and a new line.
void GetAnswer(std::string& answer, bool allow_default, bool& took_default);

// Redisplays PromptText with its first [bracketed] part highlighted.
void ShowPrompt();

// "That input was not <what>, please try again!" and the typed-ahead answers
// shown and discarded.
void InputRejected(std::string_view what);

// Whether a key is waiting, from the caller or the local keyboard; consumes it.
bool KeyHit();

// The key check of a long list, asked after every record it passes: KeyHit
// at the first record and then at every kListingKeyInterval-th, so that a
// list of 20,000 records makes a few hundred system calls for its keys
// rather than several per record. A key typed ahead of the list stops it
// after its first record, as KeyHit would; one typed while it runs stops it
// within kListingKeyInterval records.
inline constexpr int kListingKeyInterval = 32;
struct ListingKeys {
  int RecordsToNextLook = 0;
};
bool ListingKeyHit(ListingKeys& keys);

// Blocks until KeyHit; a lost carrier ends the call meanwhile.
void WaitForAnyKey();

bool StackEmpty();
// Backspace, blank, backspace, n times.
void Erase(int n);
bool IsAnswerCharacter(char c);
// Deletes the leading characters that are not answer characters.
void SkipToAnswer(std::string& text);

// Blocks until the local keyboard (and, unless only_local or in local mode,
// the caller) has something to read, or a second has passed, so a waiting
// loop can test the carrier at every wake-up. Sends pending output first.
void WaitForInput(bool only_local = false);
// No key can come from the local keyboard any more: it has reached its end,
// there is none, or SIGHUP or SIGTERM told the program to end. In local mode
// nobody is left to answer then.
bool NoLocalKeyboard();

// A plain line from the local keyboard, up to 255 characters, echoed on the
// local screen; for questions the sysop answers in local mode.
std::string ReadLocalLine();
