#pragma once

#include <cstdint>
#include <memory>

#include "chooser/PixelChooser.h"
#include "image/PixWorld.h"

class Host;
class PixelChooserSetup;

// The two choosers of one frame, built from its setup: the region chooser (with the setup's
// path renderer) and the matte chooser. Both weigh world, the matte source, which must
// outlive them, as must the setup.
class FilterPixelChoosers {
 public:
  FilterPixelChoosers(Host* host, const PixWorld& world, PixelChooserSetup& setup);
  virtual ~FilterPixelChoosers();
  FilterPixelChoosers(const FilterPixelChoosers&) = delete;
  FilterPixelChoosers& operator=(const FilterPixelChoosers&) = delete;

  // Draws the view mode into out, an image of the matte source's bounds (else nothing).
  void MaskPixelChooser(const PixWorld& out);

  PixelChooser* Region() const { return mChoosers[0].get(); }
  PixelChooser* Matte() const { return mChoosers[1].get(); }

  std::unique_ptr<PixelChooser> mChoosers[2];
  int32_t mCount = 2;
  const PixWorld& mWorld;
  int32_t mViewMode;
  float mIntensity;
};

// The combined "View Chosen Pixels" image of count choosers; those choosing every pixel are
// skipped, and with none left out is opaque white.
void MakePixelChooserMask(PixelChooser** choosers, int count, const PixWorld& out);
