// The UART family ("I"): the serial device of COM1 or COM2. The device is
// KORVANE_COM1 or KORVANE_COM2 when set (a modem's device, a pty), else
// /dev/ttyS0 or /dev/ttyS1. It is used in raw mode with the rate and the
// character format the BBS set, DTR and RTS raised, and it is closed without
// hanging up. The carrier is the DCD line where the device has modem lines;
// on a device without them (a pty) the other side hanging up is the loss.
#pragma once

#include <cstdint>
#include <string>

#include "serial/comm_driver.h"

extern const CommDriver UartRoutines;

void ClearUartOpenFlag();

// The device the port number leads to.
std::string UartDevicePath(int16_t comm_port);

// The receive ring's line-error byte (bit 1: overflow).
uint8_t UartLineErrors();
