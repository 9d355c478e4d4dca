/*
 * Hands out one shared table of services, created on first use.
 */
#include "resample/dve/DVEServices.h"

DVELighting::~DVELighting() = default;

DVEServices& GetDVEServices() {
  static DVEServices services;
  return services;
}
