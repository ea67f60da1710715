#include "serial/comm_driver.h"

CommDriver Comm;
