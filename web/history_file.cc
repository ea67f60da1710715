/*
 * Turns the empires in memory into text lines added to the end of the history file, and reads that
 * file back as points. Lines already written are not looked at, so a day appended twice stands
 * there twice.
 */
#include "web/history_file.h"

#include <string>

#include "model/data_base.h"
#include "model/game_parameters.h"
#include "platform/files.h"

void AppendDayToHistory() {
  std::string lines;
  for (int e = 1; e <= EmpireCount(); ++e) {
    if (!EmpireInPlay(e)) continue;
    lines += EncodeHistoryLine({GameDay, static_cast<int16_t>(e), Empires[e].PlanetsOwned,
                                Empires[e].ShipsAvailable});
  }
  // Leaving here also avoids creating an empty file.
  if (lines.empty()) return;
  const Bytes bytes(lines.begin(), lines.end());
  if (FileExists(kHistoryFileName)) {
    AppendToFile(kHistoryFileName, bytes);
  } else {
    WriteWholeFile(kHistoryFileName, bytes);
  }
}

std::vector<HistoryPoint> ReadHistory() {
  if (!FileExists(kHistoryFileName)) return {};
  const Bytes bytes = ReadWholeFile(kHistoryFileName);
  return DecodeHistory(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
