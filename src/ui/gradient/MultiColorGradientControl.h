// The multi-colour gradient control: a 400 x 73 area of the effect-control window with the
// gradient bar, one marker per stop, a row of buttons (random, flip, brighten, darken,
// contrast, copy, paste) and six preset swatches. Its parameter holds a FlatColorGradient as
// arbitrary data (a 644-byte handle).
#pragma once

#include <cstdint>

#include "shell/controls/AECustomControl.h"
#include "ui/gradient/GradientData.h"

class Stream;

class MultiColorGradientControl : public AECustomControl, public GEN2::GradientData {
 public:
  // The gradient clipboard, shared by every gradient control of every filter in the module;
  // only the host's user-interface thread touches it.
  static GEN2::FlatColorGradient m_CopyData;
  static bool m_HasCopyData;
  // Seed of the random gradients, taken from rand() on first use (sRandomSeeded false).
  static int32_t sRandomSeed;
  static bool sRandomSeeded;

  MultiColorGradientControl(long controlNumber, const char* name, uint32_t id, GEN2::PresetGradient preset,
                            bool expanded);

  long Param_Setup() override;
  void InitializeSelf() override;
  long HandleArbitraryCallback() override;
  long DrawCustomControl(PF_EventExtra* event, bool* handled) override;
  long HandleClick(PF_EventExtra* event, bool* handled) override;
  long HandleDrag(PF_EventExtra* event, bool* handled) override;

  // Edits of the current value; each marks the parameter changed when it was made.
  void AddNewGradientPoint(float position);
  void RandomizeGradient();
  void SetGradientData(GEN2::PresetGradient preset);
  void PasteGradient();

  // The stored forms of the current value. Read answers 0 when the whole record arrived (the
  // parameter is then marked changed); otherwise the value is untouched.
  int32_t Write(Stream& stream);
  int32_t Read(Stream& stream);

  // The bar's length for a frame width: 300 below 375, else the width less 75.
  static int32_t BarLength(int32_t frameWidth) { return frameWidth < 375 ? 300 : frameWidth - 75; }

 protected:
  void RecordDefault(PF_ArbitraryH handle) override;

 private:
  PF_ArbitraryH ValueHandle();
  // Loads the value, applies the edit, stores it back and marks the parameter changed; false
  // when there is no value or the edit declines.
  template <typename Edit>
  bool EditValue(Edit edit);
  // Which stop's marker lies under column c of the bar, or -1.
  static int MarkerAt(const GEN2::FlatColorGradient& gradient, int32_t bar, int32_t c);
  bool HandleButtonRow(int32_t c);
  bool HandlePresetColumn(int32_t v);
  bool HandleMarkerRow(PF_EventExtra& event, int32_t bar, int32_t c);
  bool PickStopColour(int stop);
  void DrawGradient(PF_EventExtra& event, const GEN2::FlatColorGradient& gradient);

  bool mInitialized = false;
};
