// Whatever a caller's line noise sends, a typed line stays within its limit
// and holds only the characters a line may keep, and every answer cut from it
// is a run of letters and digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "door/line_input.h"
#include "tests/door/door_test_support.h"

namespace {

using LineInputRobustnessTest = DoorTest;

bool KeptInALine(unsigned char c) { return (c >= 32 && c <= 126) || c == 8 || c == 9 || c == 19; }

TEST_F(LineInputRobustnessTest, RandomBytesMakeWellFormedLinesAndAnswers) {
  std::mt19937 random(20261220);
  for (int round = 0; round < 300; ++round) {
    std::string noise;
    const int length = static_cast<int>(random() % 400);
    while (noise.size() < static_cast<size_t>(length)) {
      char c = static_cast<char>(random() % 256);
      if (c != '\r' && c != '\n') noise.push_back(c);  // one line per round
    }
    TypeWhenAsked(noise + "\r");
    ReadLine();
    ASSERT_LE(Session.StackedInput.size(), 201u);
    for (char c : Session.StackedInput) {
      ASSERT_TRUE(KeptInALine(static_cast<unsigned char>(c))) << int(static_cast<unsigned char>(c));
    }
    // Answers are cut while the line holds one; a line of separators only
    // would ask the caller for a new line.
    while (std::any_of(Session.StackedInput.begin(), Session.StackedInput.end(), IsAnswerCharacter)) {
      std::string answer;
      bool took_default = false;
      const size_t before = Session.StackedInput.size();
      GetAnswer(answer, DefaultsShown, took_default);
      for (char c : answer) ASSERT_TRUE(IsAnswerCharacter(c));
      ASSERT_LT(Session.StackedInput.size(), before) << "an answer must use up input";
    }
    Session.StackedInput.clear();
    TakeSent();
  }
}

}  // namespace
