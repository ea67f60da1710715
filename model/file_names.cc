/*
 * Fills the shared table of file names in two steps that set different fields, and builds and
 * recognises the dated names of bulletins. Both bulletin functions split the name where StampAt
 * says, so they agree on where the stamp sits.
 */
#include "model/file_names.h"

#include <strings.h>

#include <cctype>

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

namespace {

// Where the date goes in a bulletin's name: before its extension, if any.
size_t StampAt(const std::string& bulletin) {
  const size_t slash = bulletin.rfind('/');
  const size_t dot = bulletin.rfind('.');
  // A dot before the last slash belongs to a directory: "out.d/news" is stamped at its end,
  // "out.d/news.txt" before ".txt".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return bulletin.size();
  return dot;
}

}  // namespace

std::string FinalBulletinName(const std::string& bulletin, const std::string& date) {
  // Year, month, then day, so names sort by date: "03/15/1994" gives "-19940315". Only the length
  // of the date is tested.
  const std::string stamp =
      date.size() == 10 ? "-" + date.substr(6, 4) + date.substr(0, 2) + date.substr(3, 2) : "-final";
  const size_t at = StampAt(bulletin);
  return bulletin.substr(0, at) + stamp + bulletin.substr(at);
}

bool IsFinalBulletinName(const std::string& path, const std::string& bulletin) {
  // Matched as the name was resolved: caselessly, as DOS found files.
  const size_t at = StampAt(bulletin);
  const size_t extension = bulletin.size() - at;
  // The length test comes first: it leaves at least one character for the stamp and keeps the
  // subtractions here and below from wrapping.
  if (path.size() < bulletin.size() + 1 || strncasecmp(path.c_str(), bulletin.c_str(), at) != 0 ||
      strcasecmp(path.c_str() + path.size() - extension, bulletin.c_str() + at) != 0) {
    return false;
  }
  const std::string stamp = path.substr(at, path.size() - extension - at);
  if (stamp == "-final") return true;
  if (stamp.size() != 9 || stamp[0] != '-') return false;
  for (size_t k = 1; k < stamp.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(stamp[k]))) return false;
  }
  return true;
}
