/*
 * Keeps a non-owned host pointer for its subclasses and derives their horizontal scale from it, or
 * 1 without a host.
 */
#include "host/HostDependent.h"

#include "host/Host.h"
#include "host/HostErrors.h"

HostDependent::~HostDependent() { mHost = nullptr; }

void HostDependent::SetHost(Host* host) {
  if (host == nullptr) ThrowNilHost();
  mHost = host;
}

float HostDependent::GetAspectScale() const {
  if (mHost == nullptr) return 1.0f;
  int xNum = 1, yNum = 1;
  unsigned xDen = 1, yDen = 1;
  if (mHost->IsAEHost() && mHost->GetDownsampleRatios(&xNum, &xDen, &yNum, &yDen)) {
    // Converted before dividing, since 1 / 2 in integers would give 0 instead of 0.5.
    return static_cast<float>(xNum) / static_cast<float>(xDen);
  }
  const ShortRect r = mHost->GetDestRect();
  return static_cast<float>(r.right - r.left) / mHost->GetAspectX();
}
