/*
 * Defines the shared parameters and day number with their starting values.
 */
#include "model/game_parameters.h"

GameParameters Parameters;
int16_t GameDay = 0;
