/*
 * Both directions treat the two letters as base-26 digits.
 */
#include "model/planet_id.h"

#include "model/game_parameters.h"

int16_t PlanetIndex(const PlanetId& id) {
  int first = id.size() > 0 ? static_cast<unsigned char>(id[0]) : 0;
  int second = id.size() > 1 ? static_cast<unsigned char>(id[1]) : 0;
  // 'A' is 65, so AA gives 65 * 26 + 65 = 1755, and taking off 1754 leaves planet 1.
  return static_cast<int16_t>(first * 26 + second - 1754);
}

PlanetId PlanetIdText(int n) {
  if (n < 1 || n > Parameters.NumPlan) return "XX";
  return {static_cast<char>('A' + (n - 1) / 26), static_cast<char>('A' + (n - 1) % 26)};
}
