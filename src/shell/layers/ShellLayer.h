// A host layer as a PixWorld: the input and output layers of a render, and layer parameters
// checked out at any time, corrected for size, pixel aspect and fields when asked. Everything
// checked out or allocated is given back on destruction. Host thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "aesdk/aesdk.h"
#include "image/PixWorld.h"

class FilterShell;
class XIImageAE;

class ShellLayer {
 public:
  enum LayerEndMode : int32_t { kLayerEndDefault = 0 };

  ShellLayer();
  // The layer parameter of a control (0: the input layer) at the host's current time;
  // height and width 0 keep the layer's size.
  ShellLayer(FilterShell* shell, int control, short height, short width);
  // The layer parameter at a time in frames (fractions allowed).
  ShellLayer(FilterShell* shell, int control, short height, short width, float frameTime, bool unused1,
             bool useHostTimeStep, int timeStep, LayerEndMode endMode, bool unused2);
  // A layer the host passed directly (input or output). fill, when given, fills the world
  // instead of copying pixels; writeBack copies a private world back on destruction.
  ShellLayer(FilterShell* shell, PF_LayerDef& layer, bool copy, const PF_PixelFloat* fill, int parity,
             bool writeBack);
  ~ShellLayer();
  ShellLayer(const ShellLayer&) = delete;
  ShellLayer& operator=(const ShellLayer&) = delete;

  bool IsValid() const { return mValid; }
  const PixWorld& World() const { return mWorld; }
  int64_t FrameTime() const { return mFrameTime; }
  bool IsCheckedOut() const { return mCheckedOut; }
  bool IsPrivateCopy() const { return mPrivateAllocated; }
  // The private copy lives in a world the host allocated (integer builds).
  bool IsHostWorld() const { return mPrivateFromHost; }
  // The pixels came from a smart pre-render's checkout.
  bool IsFromPreRender() const { return mFromPreRender; }

  int MakeTVQWorld(int control, short height, short width, float frameTime, int currentFrame, bool atCurrentTime,
                   bool useHostTimeStep, int timeStep);
  int MakeTVQWorld(PF_LayerDef& layer, const PF_PixelFloat* fill, int parity);

 private:
  void StartCheckout(FilterShell* shell);
  int SetPixWorldFromLayerDef(const PF_LayerDef& layer, const PF_PixelFloat* fill);
  int MakePrivateWorld(int32_t width, int32_t height);
  int MakeHostWorld(int32_t width, int32_t height);
  int CheckOut(int control, int hostIndex, int32_t time, int32_t timeStep);
  int CopyInto(const PF_LayerDef& layer);
  void FillWith(const PF_PixelFloat& colour);
  int CheckIn();
  void Release();

  bool mValid = false;
  PF_ParamDef mParam{};
  bool mCheckedOut = false;
  // The record holds pixels a smart pre-render checked out (by this checkout identifier);
  // the host keeps them until the render ends, so nothing is checked in.
  bool mFromPreRender = false;
  int64_t mFrameTime = -1;
  PixWorld mWorld;
  std::unique_ptr<XIImageAE> mImage;
  bool mCopy = false;
  PixWorld mPrivate;
  bool mPrivateAllocated = false;
  // The integer builds ask the host for private worlds and give them back.
  PF_LayerDef mPrivateLayer{};
  bool mPrivateFromHost = false;
  std::unique_ptr<XIImageAE> mPrivateImage;
  PF_LayerDef* mHostLayer = nullptr;
  FilterShell* mShell = nullptr;
  bool mWriteBack = false;
  bool mCorrectPixelAspect = false;
};

// Interlaced video sizes whose whole frames some hosts pass when rendering fields.
bool IsInterlacedVideoSize(int32_t width, int32_t height);

// Maps a control number to the host index of its parameter: the filter object's
// ResolveParamIndex unless a test installs another map (null restores it).
using LayerControlResolver = int (*)(FilterShell& shell, int control);
void SetLayerControlResolver(LayerControlResolver resolver);
int ResolveLayerControl(FilterShell& shell, int control);

// Whether the layer parameter at a host index refers to a layer.
bool IsLayerUsed(FilterShell& shell, int hostIndex);
// The identifier of the layer the layer parameter at a host index refers to: -1 where the
// host cannot tell, 0 on a host error (stored as the filter's error status) or no layer.
int32_t GetLayerID(FilterShell& shell, int hostIndex);
