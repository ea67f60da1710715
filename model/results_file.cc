/*
 * Keeps the results of arrivals along two routes: a maintenance run gathers encoded records in
 * memory and adds them to the file at its end, while a player's deletion rebuilds the file from
 * what is left. Both routes, and the loader, first settle any unfinished file rotation. The two
 * that write require an open game change.
 */
#include "model/results_file.h"

#include <cerrno>

#include "model/file_names.h"
#include "model/file_rotation.h"
#include "model/game_change.h"
#include "model/record_file.h"
#include "platform/program_exit.h"

namespace {

// The results of the running maintenance run, held until CloseResults.
struct ResultBatch {
  bool open = false;
  Bytes records;
};

ResultBatch batch;

void RecoverResults() {
  RecoverRotation(FileNames.ResultFileName, FileNames.NewResultFileName, kOldResultFileName);
}

}  // namespace

void OpenResults() {
  RecoverResults();
  if (!FileExists(FileNames.ResultFileName)) {
    FatalFileError(FileNames.ResultFileName, "open", ENOENT);
  }
  batch = ResultBatch{true, {}};
}

void AppendResult(const ResultRecord& result) { AppendEncoded(batch.records, result); }

void CloseResults() {
  if (!batch.open && batch.records.empty()) return;
  RequireGameChange("results appended");
  RecoverResults();
  Bytes bytes = ReadWholeFile(FileNames.ResultFileName);
  // A torn record at the end would shift the decoding of whatever follows it, so the fragment goes
  // before the batch is added.
  TrimToWholeRecords<ResultRecord>(bytes);
  bytes.insert(bytes.end(), batch.records.begin(), batch.records.end());
  WriteWholeFile(FileNames.ResultFileName, bytes);
  batch = ResultBatch{};
}

std::vector<ResultRecord> LoadAllResults() {
  RecoverResults();
  return DecodeRecords<ResultRecord>(ReadWholeFile(FileNames.ResultFileName));
}

// A deleted side fails by its sign: -3 does not equal 3.
bool ResultVisibleTo(const ResultRecord& result, int16_t empire) {
  return result.Attacker == empire || result.Defender == empire;
}

void DeleteSeenResults(int16_t empire) {
  RequireGameChange("a results deletion");
  std::vector<ResultRecord> results = LoadAllResults();
  Bytes kept;
  for (ResultRecord& result : results) {
    if (result.Attacker == empire || result.Attacker == -empire) {
      result.Attacker = static_cast<int16_t>(-empire);
    }
    if (result.Defender == empire || result.Defender == -empire) {
      result.Defender = static_cast<int16_t>(-empire);
    }
    // With empire 3 deleting, sides 3 and 5 become -3 and 5 and stay; 3 and 0 become -3 and 0 and
    // go, an unowned planet having nobody to wait for.
    if (result.Attacker > 0 || result.Defender > 0) AppendEncoded(kept, result);
  }
  WriteWholeFile(FileNames.NewResultFileName, kept);
  RotateFiles(FileNames.ResultFileName, FileNames.NewResultFileName, kOldResultFileName);
}
