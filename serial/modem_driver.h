// The modem-driver family ("M"): the caller on a connected stream socket, TCP
// or Unix-domain, found as serial/connection_options.h describes. The socket
// speaks telnet: commands from the client are taken out of the input and a
// 255 sent is doubled. The carrier is the connection staying up.
#pragma once

#include "serial/comm_driver.h"

extern const CommDriver ModemRoutines;

void ClearModemOpenFlag();
