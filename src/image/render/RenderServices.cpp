#include "image/render/RenderServices.h"

RenderResamplingServices& GetRenderResamplingServices() {
  static RenderResamplingServices services;
  return services;
}
