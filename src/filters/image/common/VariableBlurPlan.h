// The pass plans of the variable-radius blurs and the life of one pass's tables: a plan is a
// list of box or tent passes at multiples of the full radius, the first from the source, the
// others in place on the destination, with a stop check between; each pass builds its tables
// over its own source, lets the filter's row pass read them, and frees them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class BaseGenericXYPass;
class Host;
class PixWorld;
class TableStorage;
class VariablePWBlur;

enum class VariableBlurPlan : int {
  kOneBox,       // one box pass at the radius
  kOneTent,      // one tent pass at the radius
  kTwoBoxes,     // boxes at 1.15 and 0.85 times the radius
  kThreeBoxes,   // boxes at 1.15, 0.85 and 1.0 times the radius
};

struct VariableBlurStep {
  float scale;    // of the full radius
  bool tent;      // a tent pass, else a box pass
  bool last;      // the pass that writes the matte
};

std::span<const VariableBlurStep> VariableBlurSteps(VariableBlurPlan plan);

// The tables of one pass over `source` for render radii up to (maxX, maxY), each rounded up to
// whole pixels and kept to what the tables can address; edge mode 0 repeats the nearest edge
// pixel, 1 is transparent outside. Built and initialised; throws -108 when they cannot be had.
// The tables live in `space` when given: the passes of one plan share it, so its pages are
// faulted in once.
std::unique_ptr<VariablePWBlur> MakeVariableBlur(const PixWorld& source, bool tent, float maxX, float maxY,
                                                 int edgeMode, TableStorage* space = nullptr);
// The bytes the tables of one pass over a width x height source for render radii up to
// (maxX, maxY) take, counted as MakeVariableBlur sizes them.
uint64_t VariableBlurTableBytes(long width, long height, float maxX, float maxY);
// The largest render radius a pass prepares tables for; larger and non-finite maxima are held here.
inline constexpr float kMostVariableBlurRadius = 16384.0f;

// One blur pass of a filter: the tables over the pass's own view of its source (so table and
// pixel positions agree), lent to the pass through `tables` while it runs over the
// destination in row blocks on the job queue, then freed (and `tables` null again, also when
// the pass throws). False when the host stopped the pass.
bool RunVariableBlurPass(Host* host, BaseGenericXYPass& pass, const PixWorld& source, const PixWorld& destination,
                         const VariablePWBlur*& tables, bool tent, float maxX, float maxY, int edgeMode,
                         TableStorage* space);

// Runs the plan's steps through runStep(step, first) (first: read the source, else the
// destination in place); between steps asks the host to stop. False when a step or the host
// stopped the render; the passes done so far stay in the destination.
bool RunVariableBlurPlan(Host* host, VariableBlurPlan plan,
                         const std::function<bool(const VariableBlurStep& step, bool first)>& runStep);
