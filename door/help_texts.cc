/*
 * Chooses a help text, the named file before the built-in one, fills in its figures through the
 * function set with SetHelpFigures, and pages the result.
 */
#include "door/help_texts.h"

#include "door/prompts.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace {

HelpFigure Figure = nullptr;

}  // namespace

void SetHelpFigures(HelpFigure figure) { Figure = figure; }

std::string FillHelpFigures(std::string_view text) {
  std::string filled;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('{', at);
    const size_t close = open == std::string_view::npos ? open : text.find('}', open);
    // Without a closing brace no name can follow, so the rest is copied unchanged after the loop.
    if (close == std::string_view::npos) break;
    filled += text.substr(at, open - at);
    const std::string figure = Figure ? Figure(text.substr(open + 1, close - open - 1)) : "";
    if (figure.empty()) {
      // Only the brace is passed over, so a name further in is still found: "{a {DaysToPlague}"
      // first looks up "a {DaysToPlague", then "DaysToPlague".
      filled += '{';  // not a figure: the text goes on after the brace
      at = open + 1;
    } else {
      filled += figure;
      at = close + 1;
    }
  }
  filled += text.substr(at);
  return filled;
}

void ShowHelpText(std::string_view file_name, std::string_view built_in) {
  const std::string name(file_name);
  std::string text;
  if (FileExists(name)) {
    const TextReader file = OpenSysopTextReader(name);
    text.assign(file.data.begin(), file.data.end());
  } else {
    text = built_in;
  }
  const std::string filled = FillHelpFigures(text);
  PrintTextPages(TextReader{.name = name, .data = Bytes(filled.begin(), filled.end())}, true);
}
