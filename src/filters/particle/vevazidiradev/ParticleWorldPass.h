// The row-block pass of "KRV Vevazidi Radev": every block walks all emission records and
// regenerates each record's particles from its seed (direction, size, angles, birth offset,
// colour and opacity over life), moves them (ParticleWorldMotion.h) and hands the survivors to
// DrawParticle, clipped to the block. Blocks share nothing but what they read.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "filters/particle/vevazidiradev/ParticleWorldParams.h"
#include "filters/particle/vevazidiradev/RasterParticle.h"
#include "image/render/GenericXYProcess.h"

class AreaResample;
class PixWorldAccessor;
struct SDrawTexSphereParams;

namespace ParticleWorldFilterNS {

// The source as rows top-down: a bottom-up image starts at its last stored row with a negative
// step.
struct PWRasterInfo {
  int32_t width = 0;
  int32_t height = 0;
  const char* firstRow = nullptr;
  int64_t rowStep = 0;
  int32_t reserved = 0;
  int32_t lastRow = -1;
};
PWRasterInfo RasterOf(const PixWorld& image);

// The colour of a particle at life fraction `life` by "Color Map" `colorMap` (the layer's pixel
// under `point` for the "Original" sides, mirrored at the edges), its alpha times `opacity`.
PixFloat FX_BirthAndDeath(int32_t colorMap, const FX_D_Point& point, const PWRasterInfo& source, float opacity,
                          const PixFloat& birth, const PixFloat& death, float life);
// The column (row) a sample at `at` takes in `size` pixels, mirrored with period size − 1.
int32_t MirroredIndex(int64_t at, int32_t size);
// The five custom colours at `x` in [0, 1): red, green and blue between neighbours, the alpha
// of the lower one. Outside [0, 1) the nearest end colour.
PixFloat PPIntColG(const PixFloat (&colors)[5], double x);
// The shape's rotation by its random angles at t, times the camera's rotation.
FX_3D_Matrix SetPolyRot(const RasterParticle& p, double t);

// What DrawParticle has prepared for the six turning shapes ("Polygon", "Square", "Textured
// Polygon", "Textured Square", "TetraHedron", "Cuby"), drawn in ParticleWorldShapes.cpp.
struct PWShapeInput {
  double xn = 0.0, yn = 0.0;  // the current screen point, pixels
  double xp = 0.0, yp = 0.0;  // the earlier screen point
  double r = 0.0;             // the projected size, pixels
  double s = 0.0;             // sizeFactor · r
  bool near = false;          // composited over the tile's pixels (true) or under them
  PixFloat color{};           // the working colour, after the depth cue
  FX_D_Point light;           // the option record's light direction, unchanged
  FX_3D_Matrix rotation;      // SetPolyRot at age · extraAngle / 90
  bool moving = false;        // samples asked and the screen points differ
  int32_t samples = 0;        // the camera's motion samples, truncated
};

// Motion-blur samples along a streak `distance` pixels long when `samples` are asked: `samples`
// when the streak is at least that long, else trunc((distance + samples) / 2), at least 3.
int32_t MotionSampleCount(double distance, int32_t samples);
// The alpha factor of sample k of n: 0.1 + 0.5 · v, v rising from 0 to 0.5 mid-streak and
// falling again.
double MotionSampleWeight(int32_t k, int32_t n);

// Receives every particle the pass would draw, with the block it is drawn in; called from the
// worker tasks. None: nothing is told.
using ParticleObserver = void (*)(const RasterParticle& particle, const ShortRect& block);
void SetParticleObserver(ParticleObserver observer);

// What drawing reads of a particle beyond its record's values (RasterParticle), kept per
// particle in the shared lists.
struct PWKeptParticle {
  FX_D_Point pos, prevPos, birthPos, randomRot;
  double sizeFactor = 0.0, extraAngle = 0.0, age = 0.0, agePrev = 0.0;
  PixFloat color{};
  void From(const RasterParticle& p);
  void Into(RasterParticle& p) const;
};

// The particles of one emission record as kept: the record's values once, each particle's own
// drawing values, and the rows each may reach.
struct PWKeptRecord {
  RasterParticle base;
  std::vector<PWKeptParticle> particles;
  std::vector<double> top, bottom;
  bool everyRow = false;  // a kind that may reach any row
  void Keep(const RasterParticle& p);
};

// The particles of a run of emission records made once and drawn from there: the jobs first
// take the records one by one from a shared count and keep each one's survivors in order, then
// take row strips from a shared count, the strips with the most to draw first, and draw every
// kept particle that may reach a strip, record by record, into it. Each strip sees the
// particles in the order a block that made them itself would, with the values drawing reads.
struct PWSharedLists {
  std::vector<PWKeptRecord> records;  // slot firstSlot + k at k
  int64_t firstSlot = 0;
  std::atomic<int64_t> nextRecord{0};
  bool drawing = false;
  int32_t height = 0, stripRows = 0;
  // What each strip draws, in order: a particle of a record, or (index -1) all of an every-row
  // record's.
  struct Entry {
    int32_t record, index;
  };
  std::vector<Entry> entries;      // strip k's from entryStart[k] to entryStart[k + 1]
  std::vector<size_t> entryStart;
  std::vector<int32_t> order;  // strip indices, the costliest first
  std::atomic<int32_t> nextStrip{0};

  // Before the making jobs start: slots [first, end).
  void Make(int64_t first, int64_t end) {
    records.assign(size_t(end - first), {});
    firstSlot = first;
    nextRecord.store(0, std::memory_order_relaxed);
    drawing = false;
  }
  // Before the drawing jobs start: some eight strips a job, none shorter than eight rows,
  // each with the particles that may reach it, ordered by the rows of particles each may meet.
  void Draw(int32_t rows, int32_t jobs);
  // rows(strip, top, bottom) for each strip taken, until none is left or rows returns false.
  template <class Rows>
  void TakeStrips(Rows&& rows) {
    for (;;) {
      const int32_t k = nextStrip.fetch_add(1, std::memory_order_relaxed);
      if (k >= int32_t(order.size())) return;
      const int32_t strip = order[size_t(k)];
      const int64_t top = int64_t(strip) * stripRows;
      if (!rows(strip, int32_t(top), int32_t(std::min<int64_t>(top + stripRows, height)))) return;
    }
  }
};

class ParticleWorldPass : public BaseGenericXYPass {
 public:
  ParticleWorldPass(Host* host, const PixWorld& source, const PixWorld& dest, const ParticleWorldParams& params,
                    int groups);
  ~ParticleWorldPass() override;

  // Without shared lists every block makes every record's particles and draws them; with them,
  // the blocks make or draw the lists by their phase.
  void RenderBlock(ShortRect& rect, int32_t group) override;
  void UseShared(PWSharedLists* shared) { mShared = shared; }

  // The emission record slots the render walks.
  int64_t RecordSlots() const;
  // At least as many candidates as record `slot` makes (0 for a record that makes none).
  double CandidateBound(int64_t slot) const;
  // The particles of record `slot`, p carrying the record's values in; drawn into the block, or
  // kept in `keep` in order.
  void MakeRecord(int64_t slot, const ShortRect& rect, RasterParticle& p, PWKeptRecord* keep);
  // The particles of one emission record.
  void CalcFrame(const ShortRect& rect, RasterParticle& p, PWKeptRecord* keep = nullptr);
  // Moves one particle and draws it (or keeps it); 1 when drawn, 0 when cut.
  int CalcParticle(const ShortRect& rect, RasterParticle& p, PWKeptRecord* keep = nullptr);
  // Draws one particle into the block (ParticleWorldDraw.cpp): 0 when it is culled (behind
  // either camera, wider than the layer's diagonal, faded out), 1 otherwise.
  int DrawParticle(const ShortRect& rect, const RasterParticle& p);
  // The rows a particle's drawing may reach, [top, bottom] (every row for the kinds that do
  // not say); false when it draws nothing anywhere.
  static bool RowsReached(const RasterParticle& p, double& top, double& bottom);
  // The lens block of lens kind `kind` (18 to 22) at screen point (xn, yn), radius s before
  // the resolution scale; false for other kinds.
  bool LensBlock(ShortRect& tile, int32_t kind, double xn, double yn, double s, bool near, float opacity,
                 SDrawTexSphereParams& block) const;
  // The motion streaks from `now` to `earlier` in world space, half-width size / 50, their
  // corners through the camera now and before: a band, and a triangle from the current point.
  void FX_DrawMotionSqr3D(bool over, const FX_D_Point& now, const FX_D_Point& earlier, double size,
                          const CameraRec* camera, const PixFloat& colour, const PixWorld& destination,
                          ShortRect& tile);
  void FX_DrawMotionPlgn(bool over, const FX_D_Point& now, const FX_D_Point& earlier, double size,
                         const CameraRec* camera, const PixFloat& colour, const PixWorld& destination,
                         ShortRect& tile);

  // The turning shapes, still or sampled along the streak (ParticleWorldShapes.cpp).
  void DrawRotatingShape(const ShortRect& tile, const RasterParticle& p, const PWShapeInput& in);
  // The lit solids, back faces skipped, faces unsorted.
  void FX_DrawCube_PW(uint8_t over, double size, double x, double y, const FX_3D_Matrix& rotation,
                      const FX_D_Point& light, const PixFloat& colour, const PixWorld& destination,
                      const ShortRect& tile);
  void FX_DrawTetraH_PW(bool over, double size, double x, double y, const FX_3D_Matrix& rotation,
                        const FX_D_Point& light, const PixFloat& colour, const PixWorld& destination,
                        const ShortRect& tile);

 private:
  bool RecordClock(double& frameScale, double& shutterSpan) const;
  void SharedBlock(const ShortRect& rect);
  // Tells the observer, then draws.
  void Draw(const ShortRect& rect, const RasterParticle& p);

  PWSharedLists* mShared = nullptr;
  PWRasterInfo mRaster;
  std::unique_ptr<AreaResample> mResample;
  std::unique_ptr<PixWorldAccessor> mAccessor;  // bilinear reads of the source for the lenses
  const ParticleWorldParams* mParams;
  float mResolutionScale = 1.0f;
};

}  // namespace ParticleWorldFilterNS
