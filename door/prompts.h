// The typed prompts: every question the programs ask. Each shows its question
// in one fixed form, takes its answer through GetAnswer (so answers can be
// typed ahead), offers a default that an empty line accepts, and repeats with
// InputRejected until the answer is valid. Also paging and text files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "door/door_session.h"
#include "platform/text_file.h"

// "<-A,B,[H],Q->": the letters A..Z of the set, the default bracketed when
// show_default is set.
std::string BuildCommandList(const CharSet& letters, char default_letter, bool show_default);
// CommandSet := letters and CommandList := their list with the default shown.
void InstallCommands(const CharSet& letters, char default_letter);

// An upper-case letter of CommandSet, asked as label + CommandList + "?".
char PromptCommand(std::string_view label, char default_letter, bool allow_default);
// A number; label max 20. An answer whose digits exceed 32767 is refused.
int16_t PromptNumber(std::string_view label, int16_t default_value, bool allow_default);
int16_t PromptNumberBetween(std::string_view label, int16_t default_value, bool allow_default,
                            int16_t low, int16_t high);
// Label max 40.
bool PromptYesNo(std::string_view label, bool default_yes, bool allow_default);
// "I Really want to Quit", default no, into Session.QuitRequested.
void ConfirmQuit();

// "More, End, or Continuous": returns 'M', 'E' or 'C'. CommandSet and
// CommandList are left as they were.
char PageQuery(char mode);
// "End of text... Press any key to continue..." and waits for a key.
void WaitEndOfText();
// Shows a text file with paging every 22 lines and form feeds; a key hit
// stops an abortable display. A missing file is reported in the error colour.
void PrintTextFile(std::string_view name, bool abortable);
// The same display of a text already read (from its position on).
void PrintTextPages(TextReader text, bool abortable);
