#include "model/game_change.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game_directory.h"
#include "model/data_base.h"
#include "model/orders_file.h"
#include "model/record_file.h"
#include "model/results_file.h"
#include "platform/program_exit.h"

namespace {

class GameChangeTest : public DataBaseDirectoryTest {
 protected:
  void SetUp() override {
    DataBaseDirectoryTest::SetUp();
    Parameters.NumEmp = 2;
    Parameters.NumPlan = 2;
    PlanetRecord home;
    home.Owner = 1;
    home.Ships = 100;
    Put("korvae.dat", EncodeRecords(std::vector<EmpireRecord>(2)));
    Put("korvap.dat", EncodeRecords(std::vector<PlanetRecord>{home, PlanetRecord{}}));
    Put("korvao.dat", {});
    ResultRecord seen;
    seen.Attacker = 1;
    seen.Planet = "AB";
    Put("korvar.dat", EncodeRecords(std::vector<ResultRecord>{seen}));
    Put("korvar.dnw", {});
    LoadEmpires();
    LoadPlanets();
  }
};

// The launch as the player program records it, and a results deletion: the
// files on disk stay as they were until the commit, the program's own reads
// see the change, and the commit puts it all in place with nothing left over.
TEST_F(GameChangeTest, ALaunchAndAResultsDeletionAppearAtTheCommit) {
  const std::string listing = Listing();
  const Bytes empires = Get("korvae.dat"), planets = Get("korvap.dat"), results = Get("korvar.dat");
  auto change = std::make_unique<GameChangeScope>();
  OrderRecord launch;
  launch.FleetOwner = 1;
  launch.From = "AA";
  launch.To = "AB";
  launch.FleetShips = 40;
  launch.DaysLeft = 3;
  Planets[1].Ships -= 40;
  Empires[1].ShipsAvailable -= 40;
  AppendOrder(launch);
  SaveEmpires();
  SavePlanets();
  DeleteSeenResults(1);

  EXPECT_TRUE(InsideGameChange());
  EXPECT_EQ(LoadAllOrders().size(), 1u);
  EXPECT_TRUE(LoadAllResults().empty());
  EXPECT_TRUE(Get("korvao.dat").empty());
  EXPECT_EQ(Get("korvae.dat"), empires);
  EXPECT_EQ(Get("korvap.dat"), planets);
  EXPECT_EQ(Get("korvar.dat"), results);

  change->Commit();

  EXPECT_FALSE(InsideGameChange());
  EXPECT_EQ(Listing(), listing);
  EXPECT_EQ(DecodeRecords<OrderRecord>(Get("korvao.dat")).size(), 1u);
  EXPECT_EQ(DecodeRecords<PlanetRecord>(Get("korvap.dat"))[0].Ships, 60);
  EXPECT_EQ(DecodeRecords<EmpireRecord>(Get("korvae.dat"))[0].ShipsAvailable, -40);
  EXPECT_TRUE(Get("korvar.dat").empty());
  EXPECT_EQ(Get("korvar.dnw"), results);
  EXPECT_FALSE(RecoverGameChange({}));
}

// Every writer of a game file asks for an open change: outside one the
// program ends before anything is written.
TEST_F(GameChangeTest, AWriteOutsideAChangeEndsTheProgramAndWritesNothing) {
  const std::string listing = Listing();
  const Bytes planets = Get("korvap.dat");
  Planets[1].Ships = 1;
  EXPECT_EXIT((ConsoleToStandardError(), SavePlanets()), ::testing::ExitedWithCode(kFileErrorExitCode),
              "Program fault: a data base written outside a change to the game");
  EXPECT_EXIT((ConsoleToStandardError(), AppendOrder(OrderRecord{})), ::testing::ExitedWithCode(kFileErrorExitCode),
              "an order appended outside a change");
  EXPECT_EQ(Get("korvap.dat"), planets);
  EXPECT_EQ(Listing(), listing);
}

}  // namespace
