#include "model/orders_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "game_directory.h"
#include "model/data_base.h"
#include "model/record_file.h"
#include "model/results_file.h"
#include "platform/program_exit.h"

namespace {

OrderRecord Order(int owner, int days_left, int sequence = 77) {
  OrderRecord o;
  o.Sequence = static_cast<int16_t>(sequence);
  o.FleetOwner = static_cast<int16_t>(owner);
  o.From = "AA";
  o.To = "AB";
  o.FleetShips = static_cast<int16_t>(10 * owner);
  o.DaysLeft = static_cast<int16_t>(days_left);
  o.TravelDays = 9;
  return o;
}

Bytes Encode(const std::vector<OrderRecord>& orders) {
  Bytes bytes;
  for (const auto& o : orders) AppendEncoded(bytes, o);
  return bytes;
}

class OrdersFileTest : public DataBaseDirectoryTest {
 protected:
  void SetUp() override {
    DataBaseDirectoryTest::SetUp();
    Parameters.NumEmp = 5;
    for (int k = 1; k <= 5; ++k) Empires[k].Dead = true;
  }
};

}  // namespace

TEST_F(OrdersFileTest, CarryOverStep) {
  const struct {
    int days_left;
    bool carried;
    int days_after;
  } cases[] = {{5, true, 4}, {2, true, 1}, {1, false, 1}, {0, false, 0}, {-3, false, -3}};
  for (const auto& c : cases) {
    OrderRecord order = Order(2, c.days_left);
    int16_t counter = 4;
    EXPECT_EQ(CarryOverOrder(order, counter), c.carried) << c.days_left;
    EXPECT_EQ(order.DaysLeft, c.days_after);
    EXPECT_EQ(order.Sequence, c.carried ? 4 : 77);
    EXPECT_EQ(counter, c.carried ? 5 : 4);
  }
  EXPECT_FALSE(Empires[2].Dead);
}

// DaysLeft 1 (and below) arrives in file order; the rest are carried over
// with one day less, numbered 1, 2, 3 whatever they held, and their owners
// marked alive. The new orders file becomes current; the previous one stays
// under the new name.
TEST_F(OrdersFileTest, OrdersPassResolvesArrivalsAndCarriesTheRest) {
  const std::vector<OrderRecord> before{Order(1, 1, 5), Order(2, 2, 5), Order(3, 7, 1),
                                        Order(4, 0, 9), Order(3, 3, 2)};
  Put("korvao.dat", Encode(before));
  Put("korvao.dnw", {});
  std::vector<int> arrived;
  InChange([&] { ForEachOrder([&](const OrderRecord& o) { arrived.push_back(o.FleetOwner); }); });
  EXPECT_EQ(arrived, (std::vector<int>{1, 4}));

  const auto after = LoadAllOrders();
  ASSERT_EQ(after.size(), 3u);
  const int owners[] = {2, 3, 3}, days[] = {1, 6, 2};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(after[k].Sequence, k + 1);
    EXPECT_EQ(after[k].FleetOwner, owners[k]);
    EXPECT_EQ(after[k].DaysLeft, days[k]);
    EXPECT_EQ(after[k].TravelDays, 9);
  }
  EXPECT_EQ(Get("korvao.dnw"), Encode(before));
  EXPECT_FALSE(Exists("korvao.dxx"));
  EXPECT_TRUE(Empires[1].Dead);  // its only fleet arrived
  EXPECT_FALSE(Empires[2].Dead);
  EXPECT_FALSE(Empires[3].Dead);
  EXPECT_TRUE(Empires[4].Dead);
}

TEST_F(OrdersFileTest, EmptyOrdersFile) {
  Put("korvao.dat", {});
  Put("korvao.dnw", Bytes(18, 1));
  int arrivals = 0;
  InChange([&] { ForEachOrder([&](const OrderRecord&) { ++arrivals; }); });
  EXPECT_EQ(arrivals, 0);
  EXPECT_EQ(Get("korvao.dat"), Bytes{});
  EXPECT_EQ(Get("korvao.dnw"), Bytes{});
  EXPECT_EQ(Listing(), "korvao.dat korvao.dnw");
}

// A run that stops in the middle of the orders pass (here: inside an arrival)
// leaves the orders and the results as they were before the run.
TEST_F(OrdersFileTest, InterruptedRunLeavesOrdersAndResultsAsBefore) {
  const Bytes orders = Encode({Order(1, 1), Order(2, 4), Order(3, 1)});
  const Bytes results(19, 3);
  Put("korvao.dat", orders);
  Put("korvao.dnw", {});
  Put("korvar.dat", results);
  EXPECT_EXIT(
      InChange([] {
        OpenResults();
        ForEachOrder([](const OrderRecord& o) {
          AppendResult(ResultRecord{});
          if (o.FleetOwner == 3) ExitProgram(0);
        });
      }),
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Get("korvao.dat"), orders);
  EXPECT_EQ(Get("korvar.dat"), results);
  EXPECT_EQ(Listing(), "korvao.dat korvao.dnw korvar.dat");
}

TEST_F(OrdersFileTest, AppendOrderAddsOneRecordAfterTheLastWholeOne) {
  Put("korvao.dat", Encode({Order(1, 3)}));
  InChange([&] { AppendOrder(Order(2, 4)); });
  EXPECT_EQ(Get("korvao.dat"), Encode({Order(1, 3), Order(2, 4)}));

  // A partial record at the end (an interrupted write) is not read, and the
  // next order takes its place so that the records stay aligned.
  Bytes damaged = Encode({Order(1, 3)});
  damaged.insert(damaged.end(), 7, 0xFF);
  Put("korvao.dat", damaged);
  EXPECT_EQ(LoadAllOrders().size(), 1u);
  InChange([&] { AppendOrder(Order(5, 2)); });
  EXPECT_EQ(Get("korvao.dat"), Encode({Order(1, 3), Order(5, 2)}));
  EXPECT_EQ(Listing(), "korvao.dat");
}

TEST_F(OrdersFileTest, MissingOrdersFileIsFatal) {
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        InChange([&] { AppendOrder(Order(1, 1)); });
      },
      ::testing::ExitedWithCode(2), "korvao\\.dat");
  EXPECT_FALSE(Exists("korvao.dat"));
}

// The previous run stopped after its first rename: no orders file, the
// orders under the old name. The next pass works on them.
TEST_F(OrdersFileTest, OrdersPassAfterAnInterruptedRotation) {
  Put("korvao.dxx", Encode({Order(2, 3)}));
  Put("korvao.dnw", Encode({Order(2, 2)}));
  InChange([&] { ForEachOrder([](const OrderRecord&) { FAIL() << "no order arrives"; }); });
  const auto after = LoadAllOrders();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].DaysLeft, 2);
  EXPECT_EQ(Listing(), "korvao.dat korvao.dnw");
}
