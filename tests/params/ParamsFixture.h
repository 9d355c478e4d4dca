#pragma once

#include <gtest/gtest.h>

#include "params/ParamDescriptionSlots.h"

// A fresh slot array of the registry's size around each test, with slot 0 selected.
class ParamSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDesciptionArray(kParamDescriptionSlotCount);
    SetCurrentParamDesciption(0, true, false);
  }
  void TearDown() override {
    PurgeDesciptionArray();
    SetCurrentParamDesciption(0, false, false);
  }
};
