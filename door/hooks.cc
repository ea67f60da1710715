/*
 * Defines the one Hooks table, every entry null until bound.
 */
#include "door/hooks.h"

FrameworkHooks Hooks;
