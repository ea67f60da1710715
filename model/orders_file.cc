#include "model/orders_file.h"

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
  Bytes bytes = ReadWholeFile(FileNames.OrderFileName);
  TrimToWholeRecords<OrderRecord>(bytes);
  AppendEncoded(bytes, order);
  WriteWholeFile(FileNames.OrderFileName, bytes);
}

std::vector<OrderRecord> LoadAllOrders() {
  RecoverOrders();
  return DecodeRecords<OrderRecord>(ReadWholeFile(FileNames.OrderFileName));
}

bool CarryOverOrder(OrderRecord& order, int16_t& counter) {
  if (order.DaysLeft <= 1) return false;
  --order.DaysLeft;
  order.Sequence = counter++;
  if (order.FleetOwner >= 1 && order.FleetOwner <= EmpireCount()) {
    Empires[order.FleetOwner].Dead = false;
  }
  return true;
}

OrdersPass OpenOrdersPass() { return {LoadAllOrders()}; }

void ForEachOrder(OrdersPass pass, const std::function<void(const OrderRecord&)>& arrive) {
  RequireGameChange("the orders pass");
  Bytes carried;
  int16_t counter = 1;
  for (OrderRecord& order : pass.orders) {
    if (CarryOverOrder(order, counter)) {
      AppendEncoded(carried, order);
    } else {
      arrive(order);
    }
  }
  WriteWholeFile(FileNames.NewOrderFileName, carried);
  RotateFiles(FileNames.OrderFileName, FileNames.NewOrderFileName, kOldOrderFileName);
}

void ForEachOrder(const std::function<void(const OrderRecord&)>& arrive) {
  ForEachOrder(OpenOrdersPass(), arrive);
}
