// A pass's light and shader copied for each rendering job, so that no job steps a noise state
// another job reads. Each output row restarts its job's noise from the row's seed, so the image
// does not depend on how the rows were split among jobs, and jobs may take rows in blocks from
// a shared count as they come free: a job on a busy core then holds up no others.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "lighting/BlobRIP.h"
#include "lighting/KRVLight.h"

class BlobRIPJobs {
 public:
  BlobRIPJobs(const KRVLight& light, const BlobRIP& shader) : mLight(light), mShader(shader) {}

  // On the host thread, before the jobs start (a renderer's InitTaskData).
  void Prepare(int32_t job) {
    if (mCopies.size() <= size_t(job)) mCopies.resize(size_t(job) + 1);
    mCopies[size_t(job)] = std::make_unique<Copy>(Copy{mLight, mShader});
    mCopies[size_t(job)]->shader.UseLight(&mCopies[size_t(job)]->light);
  }

  // The job's shader, its light seeded for the row.
  const BlobRIP& ForRow(int32_t job, int32_t row) {
    Copy& copy = *mCopies[size_t(job)];
    copy.light.SeedForRow(row);
    return copy.shader;
  }

  size_t Count() const { return mCopies.size(); }

  // On the host thread, before the jobs start: the rows [first, end) to hand out.
  void ShareRows(int32_t first, int32_t end) {
    mNextRow.store(first, std::memory_order_relaxed);
    mEndRow = end;
  }
  // The next block of rows [*first, *end) for the job that asks; false when none are left.
  bool ClaimRows(int32_t* first, int32_t* end) {
    const int32_t start = mNextRow.fetch_add(kBlockRows, std::memory_order_relaxed);
    if (start >= mEndRow) return false;
    *first = start;
    *end = std::min(mEndRow, start + kBlockRows);
    return true;
  }

 private:
  struct Copy {
    KRVLight light;
    BlobRIP shader;
  };
  const KRVLight& mLight;
  const BlobRIP& mShader;
  std::vector<std::unique_ptr<Copy>> mCopies;
  // Small enough that a frame has many more blocks than jobs, large enough that the count is rarely touched.
  static constexpr int32_t kBlockRows = 8;
  std::atomic<int32_t> mNextRow{0};
  int32_t mEndRow = 0;
};
