// The game's web page: one self-contained HTML file (styles and pictures
// inline, no script, nothing fetched) with only what every player may see:
// the game's name, day and date, the players, the winner, the standings in
// the bulletin's four orders, the race and the galaxy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "web/svg_charts.h"

struct StandingsPlace {
  char Marker = ' ';  // '*' dead, '$' winner
  int Empire = 0;
  int16_t Planets = 0;
  int16_t Ships = 0;
  int16_t Production = 0;
  std::string Name;  // in the PC character set
};

struct StandingsTable {
  char Order = 'P';
  std::string OrderName;
  std::vector<StandingsPlace> Places;
};

struct WebPageFacts {
  std::string GameName;  // in the PC character set
  int Day = 0;
  std::string Date;
  int Players = 0;
  std::string Winner;  // the winner's name; empty while there is none
  std::vector<StandingsTable> Standings;
  LineChart PlanetsRace;
  LineChart ShipsRace;  // the same lines, in the same order
  std::vector<GalaxyPlanet> Galaxy;
  int MapSize = 0;
};

std::string WebPageHtml(const WebPageFacts& facts);
