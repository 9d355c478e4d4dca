// Parameter readers at explicit times for filters that simulate over time. Each reader checks
// the parameter out at the wanted time, converts it and checks it in again; when the host
// refuses the check-out, the record of the current call is read instead.
#pragma once

#include <cstdint>
#include <utility>

#include "aesdk/aesdk.h"

class FilterShell;

class KRVFilterShell {
 public:
  explicit KRVFilterShell(FilterShell* shell) : mShell(shell) {}
  virtual ~KRVFilterShell() = default;

  // The filter whose parameters the readers check out; may be null.
  FilterShell* Owner() const { return mShell; }

  // Angle in 512ths of a full turn.
  double Get_512_Angle(PF_InData* in, int paramID, int time, int timeStep, int timeScale);
  double Get_Angle(PF_InData* in, int paramID, int time, int timeStep, int timeScale);
  int Get_Checkbox(PF_InData* in, int paramID, int time, int timeStep, int timeScale);
  // The host's 1-based item.
  int Get_PopUp(PF_InData* in, int paramID, int time, int timeStep, int timeScale);
  // Bytes in memory alpha (255), red, green, blue.
  int Get_Color(PF_InData* in, int paramID, int time, int timeStep, int timeScale);
  double Get_Fix_Slider(PF_InData* in, int paramID, int time, int timeStep, int timeScale);
  int Get_RawFix_Slider(PF_InData* in, int paramID, int time, int timeStep, int timeScale);
  // (x, y) in units of the layer size; (0, 0) for a layer of no size.
  std::pair<double, double> Get_Point(PF_InData* in, int paramID, int time, int timeStep, int timeScale);

 private:
  // The record of the parameter at time, read through reader.
  template <typename Reader>
  auto Read(PF_InData* in, int paramID, int time, int timeStep, int timeScale, Reader reader);

  FilterShell* mShell;
};
