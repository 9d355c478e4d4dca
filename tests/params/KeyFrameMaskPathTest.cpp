#include <gtest/gtest.h>

#include <memory>

#include "draw/CPathGroup.h"
#include "params/KeyFrame.h"
#include "ParamsFixture.h"
#include "ParamsTestHost.h"

namespace {

class KeyFrameMaskPathTest : public ParamSlotsTest {
 protected:
  ParamsTestHost mHost;
};

TEST_F(KeyFrameMaskPathTest, ANewKeyFrameCarriesNoGroupAndACopyCarriesTheSame) {
  KeyFrame frame(&mHost);
  EXPECT_EQ(frame.GetMaskPathGroup(), nullptr);

  auto group = std::make_shared<CPathGroup>();
  frame.SetMaskPathGroup(group);
  KeyFrame copy(frame);
  EXPECT_EQ(copy.GetMaskPathGroup().get(), group.get());
  KeyFrame assigned(&mHost);
  assigned = frame;
  EXPECT_EQ(assigned.GetMaskPathGroup().get(), group.get());
  // Resetting the values leaves the attached path alone: it is no value.
  frame.ResetParameters(0.25f);
  EXPECT_EQ(frame.GetMaskPathGroup().get(), group.get());
}

TEST_F(KeyFrameMaskPathTest, AGroupOutlivesItsOwnersReplacementWhileAKeyFrameHoldsIt) {
  // The filter replaces its group on every fill; a key frame filled earlier keeps the old one.
  std::shared_ptr<CPathGroup> filterGroup = std::make_shared<CPathGroup>();
  std::weak_ptr<CPathGroup> first = filterGroup;
  KeyFrame earlier(&mHost);
  earlier.SetMaskPathGroup(filterGroup);
  filterGroup = std::make_shared<CPathGroup>();
  ASSERT_FALSE(first.expired());
  EXPECT_EQ(earlier.GetMaskPathGroup().get(), first.lock().get());
  EXPECT_EQ(earlier.GetMaskPathGroup()->GetPathCount(), 0);
  earlier.SetMaskPathGroup(nullptr);
  EXPECT_TRUE(first.expired());
}

}  // namespace
