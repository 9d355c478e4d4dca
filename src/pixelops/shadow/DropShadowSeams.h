#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "params/ParameterValue.h"

class BaseKeyFrame;
class Matrix4;
struct LongPoint;

// What the drop shadow helper needs of its filter: the option of its checkbox, the current
// values of its parameters, and the filter's control and image settings.
class DropShadowFilter {
 public:
  virtual ~DropShadowFilter() = default;
  virtual Host* GetHost() const = 0;
  virtual ParameterValue GetOption(uint32_t id) const = 0;
  virtual ParameterValue GetCurrentValue(uint32_t id) const = 0;
  virtual bool EnableParameter(long id, const char* name, bool enable, bool rename) = 0;
  virtual bool NeedsTransparentDestImage() const = 0;
  virtual bool ValuesLimitedToSliderRange() const = 0;
};

// How the shadowed result is drawn: the drop shadow renderer of the mattes, built with these
// arguments and rendering the intermediate image (no compositor, no matte) into the
// destination.
struct DropShadowRenderRequest {
  Host* host = nullptr;
  BaseKeyFrame* keyFrame = nullptr;
  Matrix4* matrix = nullptr;
  const PixWorld* destination = nullptr;
  float amount = 0;                  // 1.0 (float build) or 256
  const LongPoint* offset = nullptr;  // none
  float scale = -1;                   // -1: the host's aspect scale
  int32_t blurQuality = 5;
  float last = 1.0f;
  const PixWorld* source = nullptr;  // the intermediate image
};

class DropShadowRendering {
 public:
  virtual ~DropShadowRendering() = default;
  virtual void Render(const DropShadowRenderRequest& request) = 0;
};

// The renderer in use; none until the mattes install theirs (null uninstalls).
void SetDropShadowRendering(DropShadowRendering* rendering);
DropShadowRendering* GetDropShadowRendering();
