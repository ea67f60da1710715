// The orders file: one OrderRecord per fleet in flight. gameplay appends a
// launched fleet; the maintenance run counts every fleet one day closer and
// hands the arriving ones to the arrival rules.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/records.h"
#include "platform/files.h"

// Appends one order to the existing orders file (the whole file is written
// anew and put in place by rename, so an interrupted launch leaves it whole).
void AppendOrder(const OrderRecord& order);

// Every order in the file, in file order (the in-flight list).
std::vector<OrderRecord> LoadAllOrders();

// The orders file read a few orders at a time, in file order, for a list
// that shows them: no copy of the whole file is held. Only the whole records
// the file held when it was opened are read.
struct OrderReader {
  FileReader file;
  size_t unread = 0;  // records still in the file
  Bytes chunk;
  size_t next = 0, held = 0;  // records in the chunk: the next one, and all
};
OrderReader OpenOrderReader();
// The next order into `order`; false (and the file closed) at the end.
bool ReadNextOrder(OrderReader& reader, OrderRecord& order);
size_t OrdersLeft(const OrderReader& reader);

// The per-order step of the orders pass. An order with DaysLeft above 1 is
// carried over: one day less, Sequence := counter, counter one higher, its
// fleet owner marked alive; the result is true. Otherwise it arrives today
// and nothing is changed; the result is false.
bool CarryOverOrder(OrderRecord& order, int16_t& counter);

// The orders file as the pass opened it: the orders are read and the
// carried ones written a few at a time, so the pass holds a few kilobytes
// whatever the number of fleets in flight.
struct OrdersPass {
  OrderReader orders;  // the whole records the file held when the pass opened it
};

// Opens the orders pass, so that a missing orders file ends the run before
// the pass is announced.
OrdersPass OpenOrdersPass();

// The orders pass: takes every order once, in file order; carried-over orders
// go to a new orders file, arriving ones to `arrive`. Then the new file is
// made current by RotateFiles. Until that rotation the orders file is as
// before the pass.
void ForEachOrder(OrdersPass pass, const std::function<void(const OrderRecord&)>& arrive);

// OpenOrdersPass, then the pass.
void ForEachOrder(const std::function<void(const OrderRecord&)>& arrive);
