// The names of the game's files, all in the game directory (the current
// directory). SetFileNames sets the data base, orders and results names; the
// game model's set-up sets the message file names (SetMessageFileNames).
#pragma once

#include <string>

struct GameFileNames {
  std::string PlanetOrderFileName;  // max 66: planet sorted list
  std::string EmpireOrderFileName;  // empire sorted list
  std::string PlanetFileName;       // planet data base
  std::string EmpireFileName;       // empire data base
  std::string OrderFileName;        // orders: fleets in flight
  std::string NewOrderFileName;     // new orders file of the maintenance run
  std::string ResultFileName;       // results
  std::string NewResultFileName;    // new results file while results are deleted
  std::string MessageFileName;
  std::string NewMessageFileName;
  std::string OldMessageFileName;
};

extern GameFileNames FileNames;  // written by SetFileNames, SetMessageFileNames

// The third names of the rotations of the orders and results files.
inline constexpr const char* kOldOrderFileName = "korvao.dxx";
inline constexpr const char* kOldResultFileName = "korvar.dxx";

// "korvaps.dat", "korvaes.dat", "korvap.dat", "korvae.dat", "korvao.dat",
// "korvao.dnw", "korvar.dat", "korvar.dnw".
void SetFileNames();

// "korvam.dat", "korvam.dnw", "korvam.dxx".
void SetMessageFileNames();

// The dated bulletin of a game won on `date` ("mm/dd/yyyy"): beside the
// bulletin, its name with "-yyyymmdd" before the extension ("-final" when
// the date is not one).
std::string FinalBulletinName(const std::string& bulletin, const std::string& date);
// Whether `path` is a dated bulletin of `bulletin`, of any date.
bool IsFinalBulletinName(const std::string& path, const std::string& bulletin);
