#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "pixelops/maputil/ResampleServices.h"
#include "resample/dve/DVE.h"
#include "params/geometry/Matrix4.h"

void DVEDraw(Host* host, const PixWorld& src, const PixWorld& dst, KeyFrame& frame) {
  frame.SetTime(0.0f);
  Matrix4 matrix(host);
  // The eye distance comes from the host's destination; a host without one still zooms a
  // flat layer, whose projection does not depend on the distance.
  if (!(matrix.mDistance > 0.0f)) matrix.mDistance = float(dst.GetWidth() > 0 ? dst.GetWidth() : 1);
  matrix.PostGeometry(frame, 0.0f, dst.Box());
  DVE dve(host, frame, matrix, dst, false);
  // Drawn as a soft layer: the zoomed image keeps its own alpha.
  dve.DrawDVE(src, true, kFaceFlipNone, nullptr);
}

void InstallDVEDraw() { GetResampleServices().dveDraw = &DVEDraw; }
