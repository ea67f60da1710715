/*
 * Adds fleets to the orders file, reads them back whole or in chunks, and runs the pass that
 * separates arrivals from fleets still flying. Opening or appending first undoes a half-done
 * rotation, since the current name may have no file until then. The pass draws on the chunked
 * reader and buffers what it carries over.
 */
#include "model/orders_file.h"

#include <algorithm>

#include "model/data_base.h"
#include "model/file_names.h"
#include "model/file_rotation.h"
#include "model/game_change.h"
#include "model/record_file.h"

namespace {

void RecoverOrders() {
  RecoverRotation(FileNames.OrderFileName, FileNames.NewOrderFileName, kOldOrderFileName);
}

}  // namespace

void AppendOrder(const OrderRecord& order) {
  RequireGameChange("an order appended");
  RecoverOrders();
  Bytes record;
  AppendEncoded(record, order);
  // The order goes after the last record, as one small write.
  if (FileExists(FileNames.OrderFileName) &&
      FileSize(FileNames.OrderFileName) % kRecordSize<OrderRecord> == 0) {
    AppendToFile(FileNames.OrderFileName, record);
    return;
  }
  // Reached, for one, when the size is no multiple of 18, where a plain append would misalign the
  // new record: of 40 bytes 36 are kept, and the file becomes 54.
  Bytes bytes = ReadWholeFile(FileNames.OrderFileName);
  TrimToWholeRecords<OrderRecord>(bytes);
  AppendEncoded(bytes, order);
  WriteWholeFile(FileNames.OrderFileName, bytes);
}

std::vector<OrderRecord> LoadAllOrders() {
  RecoverOrders();
  return DecodeRecords<OrderRecord>(ReadWholeFile(FileNames.OrderFileName));
}

OrderReader OpenOrderReader() {
  RecoverOrders();
  OrderReader reader{OpenFileReader(FileNames.OrderFileName), 0, {}, 0, 0};
  reader.unread = static_cast<size_t>(FileSize(FileNames.OrderFileName)) / kRecordSize<OrderRecord>;
  return reader;
}

bool ReadNextOrder(OrderReader& reader, OrderRecord& order) {
  constexpr size_t kOrdersAtATime = 1024;
  constexpr size_t kSize = kRecordSize<OrderRecord>;
  if (reader.next == reader.held) {
    const size_t want = std::min(reader.unread, kOrdersAtATime);
    reader.chunk.resize(want * kSize);
    reader.held = want == 0 ? 0 : ReadFromFile(reader.file, reader.chunk.data(), want * kSize) / kSize;
    // A read that yields no whole record ends the list, even if more were expected; OrdersLeft
    // then gives 0.
    reader.unread = reader.held == 0 ? 0 : reader.unread - reader.held;
    reader.next = 0;
    if (reader.held == 0) {
      CloseFileReader(reader.file);
      return false;
    }
  }
  DecodeRecord(reader.chunk.data() + reader.next++ * kSize, &order);
  return true;
}

// With 2500 orders and one taken, 1476 are unread and 1023 remain in the chunk: 2499.
size_t OrdersLeft(const OrderReader& reader) { return reader.unread + reader.held - reader.next; }

bool CarryOverOrder(OrderRecord& order, int16_t& counter) {
  if (order.DaysLeft <= 1) return false;
  --order.DaysLeft;
  order.Sequence = counter++;
  // The owner comes from the file, so its range is checked before it indexes Empires.
  if (order.FleetOwner >= 1 && order.FleetOwner <= EmpireCount()) {
    Empires[order.FleetOwner].Dead = false;
  }
  return true;
}

OrdersPass OpenOrdersPass() { return {OpenOrderReader()}; }

void ForEachOrder(OrdersPass pass, const std::function<void(const OrderRecord&)>& arrive) {
  RequireGameChange("the orders pass");
  constexpr size_t kCarriedAtATime = 1024 * kRecordSize<OrderRecord>;
  Bytes carried;
  carried.reserve(kCarriedAtATime);
  FileWriter next = CreateFileWriter(FileNames.NewOrderFileName);
  int16_t counter = 1;
  OrderRecord order;
  // The loop ends only once ReadNextOrder has closed the current file, as RotateFiles requires.
  // `arrive` must not append orders: the reader's count was fixed at opening, so they would be
  // missing from the new file.
  while (ReadNextOrder(pass.orders, order)) {
    if (!CarryOverOrder(order, counter)) {
      arrive(order);
      continue;
    }
    AppendEncoded(carried, order);
    if (carried.size() >= kCarriedAtATime) {
      WriteToFile(next, carried.data(), carried.size());
      carried.clear();
    }
  }
  // Writes the remainder, fewer than 1024 orders.
  WriteToFile(next, carried.data(), carried.size());
  FinishFileWriter(next);
  RotateFiles(FileNames.OrderFileName, FileNames.NewOrderFileName, kOldOrderFileName);
}

void ForEachOrder(const std::function<void(const OrderRecord&)>& arrive) {
  ForEachOrder(OpenOrdersPass(), arrive);
}
