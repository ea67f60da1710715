// The results file: one ResultRecord per resolved arrival, kept until both
// parties have deleted it.
#pragma once

#include <cstdint>
#include <vector>

#include "model/records.h"

// The maintenance run's appends. OpenResults checks that the results file
// exists and starts an empty batch; AppendResult adds to the batch;
// CloseResults puts the file, with the batch appended, in place by rename.
// A run that ends before CloseResults leaves the results file as it was.
void OpenResults();
void AppendResult(const ResultRecord& result);
void CloseResults();

// Every result in the file, in file order (the results review).
std::vector<ResultRecord> LoadAllResults();

// A result is shown to an empire that attacked or defended and has not
// deleted it.
bool ResultVisibleTo(const ResultRecord& result, int16_t empire);

// Marks every result of the empire as deleted by it (its side negated) and
// drops the results that both sides have deleted; the rebuilt file is made
// current by RotateFiles.
void DeleteSeenResults(int16_t empire);
