// Throttled progress over a sub-range of a render; throws 517 when the user stops.
#pragma once

class FilterShell;

class ProgressReporter {
 public:
  ProgressReporter(FilterShell* shell, float from, float to, int interval);
  // Step i of n of the sub-range [start, end] (fractions of this reporter's range) is reached.
  void progress(int i, int n, float start, float end);

 private:
  float mFrom;
  float mTo;
  int mInterval;
  int mCountdown;
  FilterShell* mShell;  // not owned; null disables reporting
};
