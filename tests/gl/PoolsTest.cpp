#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "gl/GLWorkerSupport.h"
#include "gl/draw/Formats.h"
#include "gl/runtime/MemoryPool.h"
#include "gl/runtime/PoolKeys.h"
#include "gl/runtime/Resource.h"
#include "gl/runtime/ResourceFactory.h"

using namespace OGL_KRV6_AE;

namespace {

constexpr std::int64_t kMiB = 1 << 20;

struct CountingKey {
  int mebibytes = 0;
  // Leaves the key alone, so a request for 5 makes an object of exactly 5.
  bool Prepare() { return true; }
  // Called on the wanted key with the kept one as argument: a request for 2 accepts a kept 4 but
  // not a kept 1.
  bool Accepts(const CountingKey& kept) const { return kept.mebibytes >= mebibytes; }
};

// A pooled object that counts what happens to it.
class CountingBuffer : public Resource {
 public:
  explicit CountingBuffer(const CountingKey& key) : mKey(key) { ++sMade; }
  ~CountingBuffer() override { ++sDeleted; }
  void Finalize() override { ++sFinalized; }
  void Dump() override {}
  const CountingKey& PoolKey() const { return mKey; }
  std::int64_t PoolBytes() const { return mKey.mebibytes * kMiB; }
  static CountingBuffer* New(const CountingKey& key) { return new CountingBuffer(key); }

  CountingKey mKey;
  static inline int sMade = 0, sDeleted = 0, sFinalized = 0;
};

using CountingFactory = ResourceFactory<CountingKey, CountingBuffer, 128 * kMiB>;

// Bypasses the factory, which first learns of the block when it is released.
CountingBuffer* Block(int mebibytes) { return new CountingBuffer(CountingKey{mebibytes}); }

// A texture stand-in that keeps its key, for the texture pool's key rules.
class CountingTexture : public Resource {
 public:
  explicit CountingTexture(const TextureKey& key) : mKey(key) {}
  void Finalize() override {}
  void Dump() override {}
  const TextureKey& PoolKey() const { return mKey; }
  // Charged by the object's own key, so an enlarged texture counts with its enlarged size.
  std::int64_t PoolBytes() const { return mKey.Size(); }
  static CountingTexture* New(const TextureKey& key) { return new CountingTexture(key); }
  TextureKey mKey;
};

using TextureFactory = ResourceFactory<TextureKey, CountingTexture, kTexturePoolBudget>;

}  // namespace

TEST(GLPools, TheBudgetKeepsTheMostRecentReleases) {
  CountingFactory factory;
  std::vector<CountingBuffer*> blocks;
  // 129 blocks of 1 MiB are one more than the 128 MiB budget can hold.
  for (int i = 0; i < 129; ++i) blocks.push_back(Block(1));
  const int deletedBefore = CountingBuffer::sDeleted;
  for (CountingBuffer* b : blocks) factory.Release(b);
  EXPECT_EQ(factory.KeptCount(), 128u);
  EXPECT_EQ(factory.KeptBytes(), 128 * kMiB);
  EXPECT_EQ(CountingBuffer::sDeleted, deletedBefore + 1);
  EXPECT_EQ(factory.Kept()->front(), blocks.back());
  EXPECT_EQ(factory.Kept()->back(), blocks[1]);  // the first released went
  // A block above the budget on its own goes at once.
  factory.Release(Block(129));
  // The oversized block did not push others out to make room: the 128 small ones are all still
  // there.
  EXPECT_EQ(factory.KeptBytes(), 128 * kMiB);
  EXPECT_EQ(factory.KeptCount(), 128u);
  factory.Finalize();
  EXPECT_EQ(factory.KeptCount(), 0u);
  EXPECT_EQ(factory.KeptBytes(), 0);
}

TEST(GLPools, AcquiringTakesTheFirstFitFromTheFront) {
  CountingFactory factory;
  CountingBuffer* three = Block(3);
  CountingBuffer* four = Block(4);
  CountingBuffer* one = Block(1);
  factory.Release(three);
  factory.Release(four);
  factory.Release(one);  // front to back: 1, 4, 3
  // The search runs from the front: 1 is too small, 4 fits and is taken, although 3 would fit more
  // tightly. Taking it removes it from the list, which leaves 1 + 3 = 4 MiB.
  EXPECT_EQ(factory.Acquire(CountingKey{2}), four);
  EXPECT_EQ(factory.KeptBytes(), 4 * kMiB);
  const int made = CountingBuffer::sMade;
  // The kept 1 and 3 are both too small for 5, so a new object must be made.
  CountingBuffer* fresh = factory.Acquire(CountingKey{5});
  EXPECT_EQ(CountingBuffer::sMade, made + 1);
  EXPECT_EQ(fresh->mKey.mebibytes, 5);
  // An acquired object belongs to its taker, so the test deletes these two itself.
  delete fresh;
  delete four;
}

TEST(GLPools, AFinalizedFactoryKeepsNothingUntilTheNextAcquire) {
  CountingFactory factory;
  factory.Release(Block(1));
  factory.Finalize();
  EXPECT_TRUE(factory.IsFinalized());
  CountingBuffer* released = Block(2);
  // Read after Finalize, so whatever happened to the first block does not enter the comparison.
  const int deleted = CountingBuffer::sDeleted;
  factory.Release(released);
  EXPECT_EQ(factory.KeptCount(), 0u);
  EXPECT_EQ(CountingBuffer::sDeleted, deleted);  // abandoned, not deleted
  // Acquire is what brings the factory back into use; from here on a release is kept again.
  CountingBuffer* taken = factory.Acquire(CountingKey{1});
  EXPECT_FALSE(factory.IsFinalized());
  factory.Release(taken);
  EXPECT_EQ(factory.KeptCount(), 1u);
  factory.Release(nullptr);
  EXPECT_EQ(factory.KeptCount(), 1u);
  // The factory did not take this block over, so it still belongs to the test.
  delete released;
}

TEST(GLPools, TextureKeyRules) {
  TextureFactory factory;
  // A width or height of 0 gives no texture, whether the last member is true or false.
  EXPECT_EQ(factory.Acquire(TextureKey{GL_TEXTURE_RECTANGLE_ARB, 0, 100, GL_RGBA8, true}), nullptr);
  EXPECT_EQ(factory.Acquire(TextureKey{GL_TEXTURE_RECTANGLE_ARB, 100, 0, GL_RGBA8, false}), nullptr);
  // With false as the last member the size may be enlarged: 100 x 100 becomes 2048 x 1080, so one
  // kept texture can serve many requests.
  CountingTexture* loose = factory.Acquire(TextureKey{GL_TEXTURE_RECTANGLE_ARB, 100, 100, GL_RGBA8, false});
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->mKey.width, 2048);
  EXPECT_EQ(loose->mKey.height, 1080);
  factory.Release(loose);
  EXPECT_EQ(factory.KeptBytes(), CalculateTextureSize(2048, 1080, GL_RGBA8));
  // With true the size must match, so the kept 2048 x 1080 texture is passed over.
  CountingTexture* exact = factory.Acquire(TextureKey{GL_TEXTURE_RECTANGLE_ARB, 100, 100, GL_RGBA8, true});
  EXPECT_NE(exact, loose);
  // The kept texture is large enough for 1920 x 1080 in both requests; only the one with the same
  // target gets it.
  EXPECT_EQ(factory.Acquire(TextureKey{GL_TEXTURE_2D, 1920, 1080, GL_RGBA8, false}) == loose, false);
  EXPECT_EQ(factory.Acquire(TextureKey{GL_TEXTURE_RECTANGLE_ARB, 1920, 1080, GL_RGBA8, false}), loose);
  delete exact;
  delete loose;
  // More than the 27 bytes that 3 x 3 texels of three bytes would take.
  EXPECT_EQ(TextureKey({GL_TEXTURE_RECTANGLE_ARB, 3, 3, GL_RGB8, true}).Size(), 64);
  // The two keys differ in their last two members and are still compatible; a different type is
  // not.
  RenderKey a{8, 8, GL_RGBA, GL_FLOAT, 0, 0}, b{8, 8, GL_RGBA, GL_FLOAT, GL_RGBA32F_ARB, 1024};
  EXPECT_TRUE(a.Accepts(b));
  b.type = GL_UNSIGNED_BYTE;
  EXPECT_FALSE(a.Accepts(b));
}

namespace {
// Notes its id in a list shared with the test, which has to outlive the object because only a
// reference is held.
class Finalizing : public Resource {
 public:
  explicit Finalizing(std::vector<int>& order, int id, bool throws) : mOrder(order), mId(id), mThrows(throws) {}
  void Finalize() override {
    // Recorded before the throw, so the throwing resource shows up in the order too.
    mOrder.push_back(mId);
    if (mThrows) throw std::runtime_error("finalize");
  }
  void Dump() override {}
  std::vector<int>& mOrder;
  int mId;
  bool mThrows;
};
}  // namespace

TEST(GLPools, FinalizeAllGoesOnPastAThrowingResource) {
  // Empties the list first, so that resources made elsewhere cannot appear in the checks below.
  Resource::FinalizeAll();
  EXPECT_EQ(sAnchor, nullptr);
  std::vector<int> order;
  // Each constructor puts its object at the head, so the list runs 3, 2, 1. The exception from 2
  // must not keep 1 from being finalized.
  Finalizing oldest(order, 1, false), middle(order, 2, true), newest(order, 3, false);
  EXPECT_EQ(sAnchor, &newest);
  Resource::FinalizeAll();
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(sAnchor, nullptr);
  // Resources made later start a new list; the old ones leave it without touching it.
  Finalizing later(order, 4, false);
  EXPECT_EQ(sAnchor, &later);
  EXPECT_EQ(later.Next(), nullptr);
}

TEST(GLPools, MemoryBlocksLiveForOnePostedCall) {
  char* first = nullptr;
  char* second = nullptr;
  std::size_t keptInside = 0;
  gltest::RunOnWorker([&] {
    MemoryBuffer* block = MemoryPool::Acquire(1 << 20);
    first = block->Data();
    first[0] = 1;
    // Touches the last byte, at offset 1048575, to show that the whole block is usable.
    first[(1 << 20) - 1] = 2;
    MemoryPool::Release(block);
    keptInside = MemoryPool::Factory().KeptCount();
    // 1000 bytes fit into the kept 1 MiB block, so the same memory comes back.
    MemoryBuffer* again = MemoryPool::Acquire(1000);
    second = again->Data();
    MemoryPool::Release(again);
  });
  EXPECT_EQ(keptInside, 1u);
  EXPECT_EQ(first, second);
  // One block was kept inside the call and none is left after it, so a pointer from the pool must
  // not be used beyond its call.
  EXPECT_EQ(MemoryPool::Factory().KeptCount(), 0u);
  EXPECT_EQ(MemoryPool::Factory().KeptBytes(), 0);
  // The budgets are 128 MiB, 16 MiB and 384 MiB.
  EXPECT_EQ(MemoryFactory::kBudget, 134217728);
  EXPECT_EQ(kRenderBufferPoolBudget, 16777216);
  EXPECT_EQ(kTexturePoolBudget, 402653184);
}
