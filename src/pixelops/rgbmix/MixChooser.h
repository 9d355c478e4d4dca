#pragma once

class ChannelProcessMap;
class PixWorld;

// A pixel chooser as the RGB mixer uses it. The chooser itself belongs to the pixel-chooser
// subsystem, which implements this interface.
class MixChooser {
 public:
  virtual ~MixChooser() = default;
  // A chooser that has opted out of the mix back leaves the weight map alone.
  virtual bool OptedOut() const = 0;
  // Makes the chooser's weight map and multiplies map by it, cell by cell.
  virtual void ScaleProcessMap(ChannelProcessMap* map) = 0;
  // Mixes result back toward source through the chooser's weight map, faded further toward
  // the source by amount (a fraction: 0 mixes by the weights alone).
  virtual void MixPixMaps(const PixWorld& source, const PixWorld& result, float amount) = 0;
};
