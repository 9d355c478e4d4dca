/*
 * Each table is a function-local static, built with null entries on the first call.
 */
#include "image/render/RenderServices.h"

RenderResamplingServices& GetRenderResamplingServices() {
  static RenderResamplingServices services;
  return services;
}

RenderLightServices& GetRenderLightServices() {
  static RenderLightServices services;
  return services;
}
