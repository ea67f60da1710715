/*
 * Fills the shared FileNames in two independent parts; each name is empty until its setter has
 * run, so both setters must come before code that opens these files.
 */
#include "model/file_names.h"

GameFileNames FileNames;

void SetFileNames() {
  FileNames.PlanetOrderFileName = "korvaps.dat";
  FileNames.EmpireOrderFileName = "korvaes.dat";
  FileNames.PlanetFileName = "korvap.dat";
  FileNames.EmpireFileName = "korvae.dat";
  FileNames.OrderFileName = "korvao.dat";
  FileNames.NewOrderFileName = "korvao.dnw";
  FileNames.ResultFileName = "korvar.dat";
  FileNames.NewResultFileName = "korvar.dnw";
}

void SetMessageFileNames() {
  FileNames.MessageFileName = "korvam.dat";
  FileNames.NewMessageFileName = "korvam.dnw";
  FileNames.OldMessageFileName = "korvam.dxx";
}
