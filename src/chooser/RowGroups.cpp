#include "chooser/RowGroups.h"

#include "image/render/SimpleMPRenderer.h"

namespace {

class RowGroupRenderer : public SimpleMPRenderer {
 public:
  RowGroupRenderer(Host* host, int rows, int columns, const std::function<void(int, int)>& work)
      : SimpleMPRenderer(columns, rows, host, false, nullptr, nullptr), mWork(work) {}
  void RenderStrip(LongRect& strip, uint32_t, SimpleRenderLineSequence*) override { mWork(strip.top, strip.bottom); }

 private:
  const std::function<void(int, int)>& mWork;
};

}  // namespace

void ForRowGroups(Host* host, int rows, int columns, const std::function<void(int, int)>& work) {
  if (rows <= 0 || columns <= 0) return;
  RowGroupRenderer renderer(host, rows, columns, work);
  // The process gets no host: rows are written whatever the user asks meanwhile; callers
  // test for a stop once every row is there.
  SimpleRenderProcess process(nullptr, &renderer);
  process.Process(0, kStyleStrip);
}
