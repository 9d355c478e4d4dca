#pragma once

#include "aesdk/pf_world.h"
#include "image/XIImage.h"

// A view of a host layer. The depth comes from the pixel format the host states in the
// record, never from the row padding. A record that does not describe usable rows (no data,
// a non-positive size, an unknown format, rows shorter than the width) reads as an image
// without storage, so no pixel loop walks it.
class XIImageAE : public XIImage {
 public:
  XIImageAE() = default;  // no layer, read-only
  XIImageAE(const PF_LayerDef* layer, bool readOnly) : mLayer(layer), mReadOnly(readOnly) {}
  ~XIImageAE() override = default;  // the host owns the layer

  bool IsReadOnly() const override { return mReadOnly; }
  long GetWidth() const override { return mLayer && mLayer->width > 0 ? mLayer->width : 0; }
  long GetHeight() const override { return mLayer && mLayer->height > 0 ? mLayer->height : 0; }
  long GetRowBytes() const override { return mLayer ? mLayer->rowbytes : 0; }
  void* GetBaseAddress() const override { return HasUsableRows() ? mLayer->data : nullptr; }
  long GetColorSpace() const override { return kColorSpaceAlphaFirst; }
  long GetBitDepth() const override;
  long GetWhiteLevel() const override;
  bool IsBottomUp() const override { return false; }
  void* GetNative() const override { return mLayer ? mLayer->platform_ref : nullptr; }

  const PF_LayerDef* GetLayer() const { return mLayer; }

 private:
  bool HasUsableRows() const;

  const PF_LayerDef* mLayer = nullptr;
  bool mReadOnly = true;
};
