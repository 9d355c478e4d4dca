/*
 * Keeps three process-wide factory pointers, each null until its install function runs, and
 * decides which type bytes count as custom. A later installation replaces the earlier one, and
 * installing null removes it.
 */
#include "shell/params/CustomControlFactory.h"

namespace {
CustomControlFactory sFactory = nullptr;
CustomControlFactory sOverlayFactory = nullptr;
LazyKeyFrameFactory sLazyFactory = nullptr;
}  // namespace

void InstallCustomControlFactory(CustomControlFactory factory) { sFactory = factory; }
CustomControlFactory GetCustomControlFactory() { return sFactory; }
void InstallOverlayControlFactory(CustomControlFactory factory) { sOverlayFactory = factory; }
CustomControlFactory GetOverlayControlFactory() { return sOverlayFactory; }

// The gap at 28 matters: that type goes to the filter's own HandleAECustomInit.
bool IsCustomControlType(uint8_t t) {
  return (t >= 25 && t <= 29 && t != 28) || (t >= 40 && t <= 43) || (t >= 54 && t <= 58) || (t >= 60 && t <= 62) ||
         t == 64;
}

void InstallLazyKeyFrameFactory(LazyKeyFrameFactory factory) { sLazyFactory = factory; }
LazyKeyFrameFactory GetLazyKeyFrameFactory() { return sLazyFactory; }
