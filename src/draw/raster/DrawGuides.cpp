/*
 * Binds the guide templates to this build's pixel type. Ribbons, axis letters and the cube reach
 * the image as projected quadrilaterals through a filler, while the grid passes its surface on and
 * is drawn as lines. No clip rectangle is taken: the surface is the whole image.
 */
#include "draw/raster/Drawing.h"
#include "draw/raster/Guides.h"
#include "draw/raster/WorldSurface.h"

using FXDraw::DrawSurface;

namespace {

// The templates take the camera by reference and read its current transfer untested, so each entry
// point asks this before dereferencing the pointer.
bool Usable(const CameraRec* camera) { return camera && camera->now; }

DrawSurface<Pix> WholeOf(const PixWorld& target) { return FXDraw::WholeSurfaceOf<Pix>(FXDraw::ViewOfWorld(target)); }

}  // namespace

void FX_PolyLine(const PixWorld& target, bool over, FX_D_Point offset, FX_D_Point p1, FX_D_Point p2, double width,
                 CameraRec* camera, Pix colour) {
  if (!Usable(camera)) return;
  // QuadFiller keeps a reference to the surface, so s has to outlive the fills made during the
  // call.
  const DrawSurface<Pix> s = WholeOf(target);
  FXDraw::PolyLine(FXDraw::QuadFiller<Pix>{s}, over, offset, p1, p2, width, *camera, colour);
}

void DrawAx(const PixWorld& target, FX_D_Point offset, double size, CameraRec* camera, Pix colour, FX_D_Point axis) {
  if (!Usable(camera)) return;
  const DrawSurface<Pix> s = WholeOf(target);
  FXDraw::DrawAxis(FXDraw::QuadFiller<Pix>{s}, offset, size, *camera, colour, axis);
}

void FX_3DBox(const PixWorld& target, FX_D_Point offset, double size, CameraRec* camera, Pix colour) {
  if (!Usable(camera)) return;
  const DrawSurface<Pix> s = WholeOf(target);
  FXDraw::Box3D(FXDraw::QuadFiller<Pix>{s}, offset, size, *camera, colour);
}

void DrawGrid(unsigned count, float size, PWGridViewAxis plane, Pix colour, const PixWorld& target, FX_D_Point centre,
              CameraRec* camera) {
  if (!Usable(camera)) return;
  FXDraw::DrawGrid(count, size, int(plane), colour, WholeOf(target), centre, *camera);
}
