/*
 * Checks the adapter through which the drop shadow code reads a filter shell. Options such as the
 * shadow checkbox come from the shell and its render key frame, while plain values come from the
 * key frame handed to the adapter. The test attaches the two frames one after the other to show
 * which source answers, then lets DropShadowHelper choose a render target through the adapter.
 */
#include <gtest/gtest.h>

#include <map>

#include "params/BaseKeyFrame.h"
#include "params/KeyFrame.h"
#include "params/ParamsTestHost.h"
#include "pixelops/shadow/DropShadowHelper.h"
#include "shell/FilterShellDropShadow.h"
#include "shell/FilterShell.h"

namespace {

// Implements just enough of the shell to create one; the transparent member lets the test change
// an answer that the adapter must pass on.
struct BareFilter : FilterShell {
  bool transparent = false;
  const char* GetFilterName() const override { return "bare"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 0; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
  bool NeedsTransparentDestImage() const override { return transparent; }
};

struct ValuesKeyFrame : BaseKeyFrame {
  ValuesKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  std::map<uint32_t, ParameterValue> values;
  // Looks the identifier up first, because indexing the map directly would add an entry for a
  // missing one.
  ParameterValue GetParamValue(uint32_t id) override { return values.count(id) ? values[id] : ParameterValue(); }
  void SetParamValue(uint32_t id, ParameterValue v) override { values[id] = v; }
};

// The checkbox is read through the shell's options, the values from the key frame given;
// without either the shadow is off.
TEST(FilterShellDropShadow, OptionsComeFromTheShellValuesFromTheKeyFrame) {
  BareFilter shell;
  FilterShellDropShadow filter(shell, nullptr);
  EXPECT_EQ(filter.GetOption(DropShadowHelper::kShadowOn).Int(), 0);
  ValuesKeyFrame kf;
  kf.values[DropShadowHelper::kShadowOn] = ParameterValue::FromInt(1);
  kf.values[DropShadowHelper::kSoftness] = ParameterValue::FromFloat(9);
  filter.SetKeyFrame(&kf);
  // The adapter's own frame already says 1, so the 0 shows that this frame is not asked for
  // options.
  EXPECT_EQ(filter.GetOption(DropShadowHelper::kShadowOn).Int(), 0);  // the shell has no key frame yet
  ParamsTestHost host;
  KeyFrame shellFrame(&host);
  shellFrame.SetParamValue(DropShadowHelper::kShadowOn, ParameterValue::FromInt(1));
  shell.SetRenderKeyFrame(&shellFrame);
  EXPECT_EQ(filter.GetOption(DropShadowHelper::kShadowOn).Int(), 1);
  EXPECT_EQ(filter.GetCurrentValue(DropShadowHelper::kSoftness).Float(), 9.0f);
  EXPECT_FALSE(filter.NeedsTransparentDestImage());
  shell.transparent = true;
  EXPECT_TRUE(filter.NeedsTransparentDestImage());
  EXPECT_FALSE(filter.ValuesLimitedToSliderRange());

  PixWorld destination(4, 3);
  DropShadowHelper helper(&filter);
  helper.InitForDropShadow(destination);
  EXPECT_TRUE(helper.ShadowOn());
  // With the shadow on, drawing goes to a separate image instead of the destination.
  EXPECT_NE(helper.RenderTarget(), &destination);
  // The frame is declared after the shell and so destroyed before it; detaching it keeps the shell
  // from holding a dangling pointer.
  shell.SetRenderKeyFrame(nullptr);
}

}  // namespace
