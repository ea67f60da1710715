#include "model/data_base.h"

#include <algorithm>
#include <string>

#include "model/file_names.h"
#include "model/record_file.h"
#include "platform/program_exit.h"

std::array<EmpireRecord, kMaxEmpires + 1> Empires;
std::array<PlanetRecord, kMaxPlanets + 1> Planets;
std::array<PlanetSortEntry, kMaxPlanets + 1> PlanetOrder;
std::array<EmpireSortEntry, kMaxEmpires + 1> EmpireOrder;
DataBaseState DataBase;
int16_t CurrentEmpire = 0;

namespace {

// The two lines that end a program whose parameters do not fit a data base
// file; only the empire sorted list's first line ends with a full stop.
struct SizeMismatchText {
  const char* parameter;    // "NumEmp" or "NumPlan"
  const char* line1_end;    // after the closing parenthesis
  const char* file_label;   // line 2, before the file name
};

constexpr SizeMismatchText kEmpireOrderMismatch{"NumEmp", ") does not match file size.",
                                                "   of Empire sorted list file: "};
constexpr SizeMismatchText kEmpireMismatch{"NumEmp", ") does not match file size",
                                           "   of Empire data base file: "};
constexpr SizeMismatchText kPlanetOrderMismatch{"NumPlan", ") does not match file size",
                                                "   of Planet sorted list file: "};
constexpr SizeMismatchText kPlanetMismatch{"NumPlan", ") does not match file size",
                                           "   of Planet data base file: "};

// Reads a data base file that must hold exactly `count` whole records into
// array[1..count]. Bytes behind the last whole record (a ^Z a DOS copy
// appended, say) are not a record and do not count; the next save drops them.
template <typename Record, size_t N>
void LoadRecords(const std::string& name, int count, const SizeMismatchText& mismatch,
                 std::array<Record, N>& array) {
  Bytes bytes = ReadWholeFile(name);
  if (WholeRecordCount<Record>(bytes) != static_cast<size_t>(count)) {
    WriteLocalReport(std::string("Error, ") + mismatch.parameter + " parm (" +
                     std::to_string(count) + mismatch.line1_end);
    WriteLocalReport(mismatch.file_label + name);
    ExitProgram(0);
  }
  for (int k = 1; k <= count; ++k) {
    DecodeRecord(bytes.data() + (k - 1) * kRecordSize<Record>, &array[k]);
  }
}

}  // namespace

int EmpireCount() { return std::clamp<int>(Parameters.NumEmp, 0, kMaxEmpires); }
int PlanetCount() { return std::clamp<int>(Parameters.NumPlan, 0, kMaxPlanets); }

void LoadEmpires() {
  LoadRecords(FileNames.EmpireFileName, EmpireCount(), kEmpireMismatch, Empires);
  DataBase.EmpiresLoaded = true;
}

void LoadPlanets() {
  LoadRecords(FileNames.PlanetFileName, PlanetCount(), kPlanetMismatch, Planets);
  DataBase.PlanetsLoaded = true;
}

void LoadPlanetOrder() {
  LoadRecords(FileNames.PlanetOrderFileName, PlanetCount(), kPlanetOrderMismatch, PlanetOrder);
}

void LoadEmpireOrder() {
  LoadRecords(FileNames.EmpireOrderFileName, EmpireCount(), kEmpireOrderMismatch, EmpireOrder);
}

bool SaveEmpires() {
  if (!DataBase.EmpiresLoaded) return false;
  WriteRecordArray(FileNames.EmpireFileName, Empires, EmpireCount());
  return true;
}

bool SavePlanets() {
  if (!DataBase.PlanetsLoaded) return false;
  WriteRecordArray(FileNames.PlanetFileName, Planets, PlanetCount());
  return true;
}

std::string EmpireName(int n) {
  if (n < 1 || n > EmpireCount()) return "";
  return Empires[n].Name;
}

std::string CurrentEmpireName() { return EmpireName(CurrentEmpire); }

bool EmpireInPlay(int n) { return n >= 1 && n <= EmpireCount() && !Empires[n].SlotFree; }
