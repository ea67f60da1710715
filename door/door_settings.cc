/*
 * Defines the one Settings object, starting from its header's defaults.
 */
#include "door/door_settings.h"

DoorSettings Settings;
