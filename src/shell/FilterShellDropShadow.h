#pragma once

#include "pixelops/shadow/DropShadowSeams.h"

class BaseKeyFrame;
class FilterShell;

// The drop shadow helper's view of a filter shell: options through the shell (its key frame),
// current values from the key frame given (0 without one), controls and image settings from
// the shell.
class FilterShellDropShadow : public DropShadowFilter {
 public:
  FilterShellDropShadow(FilterShell& shell, BaseKeyFrame* currentKeyFrame)
      : mShell(shell), mKeyFrame(currentKeyFrame) {}

  void SetKeyFrame(BaseKeyFrame* keyFrame) { mKeyFrame = keyFrame; }

  Host* GetHost() const override;
  ParameterValue GetOption(uint32_t id) const override;
  ParameterValue GetCurrentValue(uint32_t id) const override;
  bool EnableParameter(long id, const char* name, bool enable, bool rename) override;
  bool NeedsTransparentDestImage() const override;
  bool ValuesLimitedToSliderRange() const override;

 private:
  FilterShell& mShell;
  BaseKeyFrame* mKeyFrame;
};
