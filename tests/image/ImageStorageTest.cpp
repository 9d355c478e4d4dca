/*
 * Checks where pixel storage comes from and who frees it. Native images allocate zeroed, padded
 * rows or view an outside buffer, decoded pictures are copied into their own block, and host
 * layers are read in place at their stated format. A holder, XGWorld, either shares a counted
 * allocation, which dies with its last holder, or views an image without counting it; the pointer
 * type passed to its constructor decides which. Storage that cannot be made or does not fit its
 * rows is reported through a null base address, so callers must test that before touching pixels.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "image/BuildPixel.h"
#include "image/XGWorld.h"
#include "image/XIImageAE.h"
#include "image/XIImageCG.h"
#include "image/XIImageNative.h"

// Native images are adopted by holders; these tests own the ones no holder adopts.
TEST(XIImageNative, RowBytesArePaddedTo32Bits) {
  struct Case { long depth, width, rowBytes; };
  // Rows round up to whole 4-byte units: three 24-bit pixels need 9 bytes and get 12, and 33
  // one-bit pixels need 5 and get 8.
  for (Case c : {Case{128, 3, 48}, Case{32, 3, 12}, Case{64, 3, 24}, Case{24, 3, 12}, Case{8, 3, 4}, Case{1, 33, 8}}) {
    XIImageNative image(c.depth, c.width, 2);
    EXPECT_EQ(image.GetRowBytes(), c.rowBytes) << c.depth << "x" << c.width;
    EXPECT_EQ(image.GetBitDepth(), c.depth);
    EXPECT_EQ(image.GetWidth(), c.width);
    EXPECT_EQ(image.GetHeight(), 2);
    ASSERT_NE(image.GetBaseAddress(), nullptr);
    // New storage must start as zeros, padding included, because callers rely on untouched pixels
    // being transparent.
    std::vector<uint8_t> zeros(size_t(c.rowBytes * 2), 0);
    EXPECT_EQ(std::memcmp(image.GetBaseAddress(), zeros.data(), zeros.size()), 0);
  }
}

// Construction cannot return an error, so the status is kept for GetAllocStatus and every size
// query answers as for an empty image. A caller that ignores the status then loops over no pixels.
TEST(XIImageNative, BadSizesLeaveNoStorage) {
  struct Case { long depth, width, height; int status; };
  const Case cases[] = {
      {128, 0, 10, -50},              // zero sizes keep their parameter error
      {0, 10, 10, -50},
      {32, 10, 0, -50},
      {32, -4, 10, -50},              // a negative width is not a size
      {32, 20000, 10, -50},           // too wide: refused, never silently narrowed
      {128, 16383, LONG_MAX, -108},   // the byte count does not fit
      {128, 16383, LONG_MIN, -108},
      {128, 16383, 1L << 23, -108},   // fits a size_t but no image needs it
  };
  for (const Case& c : cases) {
    XIImageNative image(c.depth, c.width, c.height);
    EXPECT_EQ(image.GetAllocStatus(), c.status) << c.depth << " " << c.width << " " << c.height;
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.GetBaseAddress(), nullptr);
    EXPECT_EQ(image.GetNative(), nullptr);
  }
}

// A negative height is accepted and stored as its absolute value, unlike a negative width, which
// is refused. The record behind GetNative describes the same block, with 5 x 4 = 20 bytes a row.
TEST(XIImageNative, WidestRowAndNegativeHeight) {
  XIImageNative wide(32, XIImageNative::kMaxWidth, 1);
  EXPECT_EQ(wide.GetAllocStatus(), 0);
  EXPECT_EQ(wide.GetWidth(), 16383);
  XIImageNative flipped(32, 5, -7);
  EXPECT_EQ(flipped.GetHeight(), 7);
  EXPECT_EQ(flipped.GetBounds(), (Rect{0, 0, 7, 5}));
  auto* record = static_cast<NativeImageRecord*>(flipped.GetNative());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->data, flipped.GetBaseAddress());
  EXPECT_EQ(record->rowBytes, 20);
}

TEST(XIImageNative, AllocKeepsStorageOfTheSameSizeAndReallocatesOtherwise) {
  XIImageNative image(kBuildBitsPerPixel, 4, 4);
  void* before = image.GetBaseAddress();
  static_cast<uint8_t*>(before)[0] = 7;
  // Asking again for the current depth and size must keep both the block and its contents; the 7
  // shows that it is not cleared either.
  EXPECT_EQ(image.Alloc(kBuildBitsPerPixel, 4, 4), 0);
  EXPECT_EQ(image.GetBaseAddress(), before);
  EXPECT_EQ(static_cast<uint8_t*>(before)[0], 7);
  // A new width means a new zeroed block, so pointers taken earlier, such as `before`, must not be
  // used from here on.
  EXPECT_EQ(image.Alloc(kBuildBitsPerPixel, 5, 4), 0);
  EXPECT_EQ(image.GetWidth(), 5);
  EXPECT_EQ(static_cast<uint8_t*>(image.GetBaseAddress())[0], 0);
  // A refused width reports its error each time and leaves no storage.
  EXPECT_EQ(image.Alloc(kBuildBitsPerPixel, 20000, 4), -50);
  EXPECT_EQ(image.GetBaseAddress(), nullptr);
  // Repeating the refused size must not pass for a request that matches the current storage and
  // return 0.
  EXPECT_EQ(image.Alloc(kBuildBitsPerPixel, 20000, 4), -50);
}

TEST(XIImageNative, QueriesAndSetters) {
  XIImageNative image(kBuildBitsPerPixel, 2, 2);
  EXPECT_EQ(image.GetColorSpace(), 32);
  EXPECT_EQ(image.GetWhiteLevel(), kBuildWhiteLevel);
  EXPECT_FALSE(image.IsReadOnly());
  EXPECT_FALSE(image.IsBottomUp());
  // The call reports success yet has no effect: native rows stay top down. The colour space and
  // white level setters below do store their value.
  EXPECT_EQ(image.SetBottomUp(true), 0);
  EXPECT_FALSE(image.IsBottomUp());
  EXPECT_EQ(image.SetColorSpace(24), 0);
  EXPECT_EQ(image.GetColorSpace(), 24);
  EXPECT_EQ(image.SetWhiteLevel(9), 0);
  EXPECT_EQ(image.GetWhiteLevel(), 9);
}

TEST(XIImageNative, InitializeViewsAnOutsideBufferWithoutOwningIt) {
  std::vector<Pix> buffer(12);
  {
    XIImageNative image(kBuildBitsPerPixel, 2, 2);
    // The arguments are width, height, bytes per row and the block. The negative height becomes 4,
    // so the view covers exactly the 12 pixels of the vector, and the 2 x 2 block allocated before
    // is no longer the image's storage.
    image.Initialize(3, -4, 3 * long(sizeof(Pix)), buffer.data());
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 4);
    EXPECT_EQ(image.GetBaseAddress(), buffer.data());
    EXPECT_EQ(image.GetBitDepth(), kBuildBitsPerPixel);
    EXPECT_EQ(image.GetNative(), nullptr);
  }  // destruction must not free the vector's block (ASan would report it)
  XIImageNative tooShort(kBuildBitsPerPixel, 2, 2);
  // Two bytes cannot hold a row of three pixels, so no depth fits and 0 is reported.
  tooShort.Initialize(3, 1, 2, buffer.data());
  EXPECT_EQ(tooShort.GetBitDepth(), 0);
}

TEST(RectNormalize, SwapsReversedSides) {
  Rect r{10, 20, 5, 3};
  // Each axis is swapped on its own: 10 and 5 trade places as top and bottom, 20 and 3 as left and
  // right.
  RectNormalize(&r);
  EXPECT_EQ(r, (Rect{5, 3, 10, 20}));
  Rect ok{1, 2, 3, 4};
  RectNormalize(&ok);
  EXPECT_EQ(ok, (Rect{1, 2, 3, 4}));
  // A null rectangle must be ignored without a crash.
  RectNormalize(nullptr);
}

// Counts deletions of a native image so the tests see storage freed exactly once.
class CountedNative : public XIImageNative {
 public:
  // The counter belongs to the test and must outlive the image, since the destructor writes to it.
  CountedNative(int* deleted) : XIImageNative(kBuildBitsPerPixel, 4, 3), mDeleted(deleted) {}
  ~CountedNative() override { ++*mDeleted; }
  // Reads the count by taking a reference and giving it back, which leaves it unchanged. Call it
  // only while a holder exists; otherwise the release would be the last one and delete the image.
  long Count() { AddRef(); return RemoveRef(); }

 private:
  int* mDeleted;
};

TEST(XGWorld, SharedStorageSurvivesItsFirstOwner) {
  int deleted = 0;
  auto* image = new CountedNative(&deleted);
  // The cast selects the constructor that takes over a counted allocation; a const XIImage pointer
  // would make an uncounted view. The holder is on the heap so that it can be destroyed before its
  // copy.
  auto* first = new XGWorld(static_cast<XIImageAlloc*>(image));
  static_cast<uint8_t*>(first->GetBaseAddress())[5] = 42;
  XGWorld copy(*first);
  EXPECT_EQ(image->Count(), 2);
  // The copy still holds a reference, so the pixels must survive, including the 42 written through
  // the first holder.
  delete first;
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(copy.GetImage(), image);
  EXPECT_EQ(static_cast<uint8_t*>(copy.GetBaseAddress())[5], 42);
  {
    XGWorld third;
    third = copy;
    EXPECT_EQ(image->Count(), 2);
    third = copy;  // the same image: nothing changes
    EXPECT_EQ(image->Count(), 2);
  }
  // The third holder has left its scope and returned its reference, so only `copy` remains.
  EXPECT_EQ(image->Count(), 1);
  // The count is 1 here, so releasing the old image before noticing that the new one is the same
  // would destroy it.
  copy.SetImage(image);  // already wrapped: keeps the allocation and its count
  EXPECT_EQ(image->Count(), 1);
  // Dropping the last reference deletes the image, exactly once.
  copy.SetImage(nullptr);
  EXPECT_EQ(deleted, 1);
}

TEST(XGWorld, AssignmentReleasesTheOldAllocation) {
  int deletedA = 0, deletedB = 0;
  XGWorld a(static_cast<XIImageAlloc*>(new CountedNative(&deletedA)));
  XGWorld b(static_cast<XIImageAlloc*>(new CountedNative(&deletedB)));
  // `a` was the only holder of its image, so that one dies here, while the image of `b` gains a
  // second holder.
  a = b;
  EXPECT_EQ(deletedA, 1);
  EXPECT_EQ(deletedB, 0);
  // Emptying `b` leaves `a` as the last holder, so nothing is freed until `a` is emptied too.
  b = XGWorld();
  EXPECT_EQ(deletedB, 0);
  a = XGWorld();
  EXPECT_EQ(deletedB, 1);
}

TEST(XGWorld, ViewsAreNeverCounted) {
  // This image lives on the stack, so a holder that counted and released it would delete memory
  // that was never allocated with new.
  XIImageNative owned(kBuildBitsPerPixel, 2, 2);
  {
    XGWorld view(static_cast<const XIImage*>(&owned));
    XGWorld copy(view);
    EXPECT_EQ(copy.GetImage(), &owned);
  }
  EXPECT_NE(owned.GetBaseAddress(), nullptr);  // still alive: no holder released it
}

TEST(XGWorld, AnswersTheBuildsConstantsWhateverItWraps) {
  XIImageNative other(kBuildBitsPerPixel == 32 ? 64 : 32, 2, 2);
  XGWorld view(static_cast<const XIImage*>(&other));
  // The holder speaks for the build, not for the image inside. Code that walks the pixels must ask
  // ImageBitDepth, or it would step through a 32-bit row with another pixel size.
  EXPECT_EQ(view.GetBitDepth(), kBuildBitsPerPixel);
  EXPECT_EQ(view.GetWhiteLevel(), kBuildWhiteLevel);
  EXPECT_EQ(view.GetColorSpace(), 32);
  EXPECT_EQ(view.GetNative(), nullptr);
  EXPECT_EQ(view.ImageBitDepth(), other.GetBitDepth());
  // A holder without an image must answer with zeros and null rather than follow a null pointer.
  XGWorld empty;
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.GetBaseAddress(), nullptr);
  EXPECT_EQ(empty.Height(), 0);
  EXPECT_FALSE(empty.IsReadOnly());
}

TEST(XGWorld, ReSize) {
  // The order is top, left, bottom, right, so this is 4 wide and 3 high.
  Rect r{0, 0, 3, 4};
  XGWorld world(&r);
  ASSERT_NE(world.GetBaseAddress(), nullptr);
  const XIImage* image = world.GetImage();
  void* base = world.GetBaseAddress();
  // An unchanged size keeps the image and its block, so pointers into it stay valid.
  EXPECT_TRUE(world.ReSize(&r));
  EXPECT_EQ(world.GetImage(), image);
  EXPECT_EQ(world.GetBaseAddress(), base);
  Rect bigger{0, 0, 6, 8};
  EXPECT_TRUE(world.ReSize(&bigger));
  EXPECT_EQ(world.GetWidth(), 8);
  EXPECT_EQ(world.GetHeight(), 6);
  Rect empty{0, 0, 0, 0};
  // An empty rectangle fails and also gives up the old storage, so a false result means that there
  // are no pixels left to use.
  EXPECT_FALSE(world.ReSize(&empty));
  EXPECT_EQ(world.GetBaseAddress(), nullptr);

  // A holder of storage at another depth gets new storage at the build's.
  XGWorld other(static_cast<XIImageAlloc*>(new XIImageNative(kBuildBitsPerPixel == 32 ? 64 : 32, 2, 2)));
  // Matching sizes are not enough to keep a block: the depth must be the build's as well.
  EXPECT_TRUE(other.ReSize(&r));
  EXPECT_EQ(other.ImageBitDepth(), kBuildBitsPerPixel);
  // A view is replaced by counted storage.
  XIImageNative owned(kBuildBitsPerPixel, 2, 2);
  XGWorld view(static_cast<const XIImage*>(&owned));
  // The viewed image belongs to someone else, so it must keep its own size while the holder moves
  // on to new storage.
  EXPECT_TRUE(view.ReSize(&r));
  EXPECT_NE(view.GetImage(), &owned);
  EXPECT_EQ(owned.GetWidth(), 2);
}

TEST(ConvertBARGtoNativeInPlace, MovesTheLastChannelToTheFront) {
  XIImageNative f(128, 2, 1);
  float* fp = static_cast<float*>(f.GetBaseAddress());
  const float in[8] = {0.2f, 0.4f, 0.6f, 1.0f, 1, 2, 3, 4};
  std::memcpy(fp, in, sizeof in);
  // Within each pixel the fourth channel moves to the front and the other three shift back by one,
  // so 1, 2, 3, 4 becomes 4, 1, 2, 3. It needs no second buffer.
  EXPECT_EQ(ConvertBARGtoNativeInPlace(&f), 0);
  const float want[8] = {1.0f, 0.2f, 0.4f, 0.6f, 4, 1, 2, 3};
  EXPECT_EQ(std::memcmp(fp, want, sizeof want), 0);

  XIImageNative w(64, 1, 2);
  auto* wp = static_cast<uint16_t*>(w.GetBaseAddress());
  // One pixel in each of two rows shows that the conversion goes on past the first row.
  for (int i = 0; i < 8; ++i) wp[i] = uint16_t(1000 + i);
  ConvertBARGtoNativeInPlace(&w);
  const uint16_t wantW[8] = {1003, 1000, 1001, 1002, 1007, 1004, 1005, 1006};
  EXPECT_EQ(std::memcmp(wp, wantW, sizeof wantW), 0);

  XIImageNative b(32, 1, 1);
  auto* bp = static_cast<uint8_t*>(b.GetBaseAddress());
  const uint8_t inB[4] = {10, 20, 30, 40};
  std::memcpy(bp, inB, 4);
  ConvertBARGtoNativeInPlace(&b);
  const uint8_t wantB[4] = {40, 10, 20, 30};
  EXPECT_EQ(std::memcmp(bp, wantB, 4), 0);
  // No image counts as nothing to do, not as an error.
  EXPECT_EQ(ConvertBARGtoNativeInPlace(nullptr), 0);
}

TEST(XIImageCG, CopiesADecodedPicture) {
  const uint8_t rgb[2 * 8] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  DecodedPicture p;
  p.width = 2;
  p.height = 2;
  p.bitsPerPixel = 24;
  p.rowBytes = 8;
  p.alpha = DecodedPicture::Alpha::kNone;
  p.bytes = rgb;
  p.byteCount = sizeof rgb;
  // Two 24-bit pixels take 6 bytes, so each row ends in 2 padding bytes. The row length is kept as
  // given and the padding is copied too.
  XIImageCG image(&p);
  EXPECT_EQ(image.GetColorSpace(), 24);
  EXPECT_EQ(image.GetWhiteLevel(), 255);
  EXPECT_TRUE(image.IsReadOnly());
  EXPECT_EQ(image.GetWidth(), 2);
  EXPECT_EQ(image.GetRowBytes(), 8);
  ASSERT_NE(image.GetBaseAddress(), nullptr);
  // The image holds its own copy, so it does not depend on the source bytes staying alive.
  EXPECT_NE(image.GetBaseAddress(), static_cast<const void*>(rgb));
  EXPECT_EQ(std::memcmp(image.GetBaseAddress(), rgb, sizeof rgb), 0);

  struct Case { DecodedPicture::Alpha alpha; long bits; long space, white; };
  // The colour space follows the place of alpha: both alpha-last kinds share one value, and the
  // others here give 32. The white level follows the depth, and 64-bit pictures use 65535, not the
  // 32768 of the 16-bit pixels elsewhere.
  for (Case c : {Case{DecodedPicture::Alpha::kLast, 32, 0x52474241, 255},
                 Case{DecodedPicture::Alpha::kPremultipliedLast, 32, 0x52474241, 255},
                 Case{DecodedPicture::Alpha::kFirst, 32, 32, 255}, Case{DecodedPicture::Alpha::kOther, 64, 32, 65535},
                 Case{DecodedPicture::Alpha::kPremultipliedFirst, 128, 32, 1}}) {
    DecodedPicture q = p;
    q.alpha = c.alpha;
    q.bitsPerPixel = c.bits;
    q.rowBytes = 2 * c.bits / 8;
    std::vector<uint8_t> data(size_t(q.rowBytes * 2));
    q.bytes = data.data();
    q.byteCount = data.size();
    XIImageCG img(&q);
    EXPECT_EQ(img.GetColorSpace(), c.space);
    EXPECT_EQ(img.GetWhiteLevel(), c.white);
    EXPECT_EQ(img.GetBitDepth(), c.bits);
  }
}

TEST(XIImageCG, PicturesThatDoNotFitTheirBytesAreEmpty) {
  uint8_t data[16] = {};
  DecodedPicture p;
  p.width = 2;
  p.height = 2;
  p.bitsPerPixel = 32;
  p.rowBytes = 8;
  p.bytes = data;
  // Two rows of 8 bytes need 16.
  p.byteCount = 15;  // one byte short
  XIImageCG shortData(&p);
  EXPECT_EQ(shortData.GetBaseAddress(), nullptr);
  EXPECT_EQ(shortData.GetWidth(), 0);
  p.byteCount = 16;
  // Two rows of 7 bytes would fit in the 16 available, so only the check of row length against
  // width can refuse this picture.
  p.rowBytes = 7;  // rows shorter than the width
  XIImageCG shortRows(&p);
  EXPECT_EQ(shortRows.GetBaseAddress(), nullptr);
  XIImageCG none(nullptr);
  EXPECT_EQ(none.GetBaseAddress(), nullptr);
  EXPECT_EQ(none.GetBitDepth(), 32);
  EXPECT_EQ(none.GetColorSpace(), 32);
}

TEST(XIImageAE, DepthComesFromTheStatedPixelFormat) {
  // Enough for the largest case: 100 pixels of 16 bytes in each of 2 rows.
  std::vector<uint8_t> pixels(1600 * 2);
  struct Case { PF_PixelFormat format; int32_t rowbytes; long depth, white; bool rows; };
  const Case cases[] = {
      {PF_PixelFormat_ARGB128, 1600, 128, 1, true},
      {PF_PixelFormat_ARGB64, 800, 64, 32768, true},
      {PF_PixelFormat_ARGB32, 400, 32, 255, true},
      {PF_PixelFormat_ARGB32, 1600, 32, 255, true},  // generous padding is not a float layer
      {PF_PixelFormat_ARGB64, 1600, 64, 32768, true},
      {PF_PixelFormat_ARGB128, 800, 128, 1, false},  // rows too short for the width
      {PF_PixelFormat_INVALID, 1600, 0, 0, false},
      {7, 1600, 0, 0, false},
  };
  for (const Case& c : cases) {
    PF_LayerDef layer{};
    layer.pixel_format = c.format;
    layer.world_flags = c.format == PF_PixelFormat_ARGB64 ? PF_WorldFlag_DEEP : 0;
    layer.data = pixels.data();
    layer.rowbytes = c.rowbytes;
    layer.width = 100;
    layer.height = 2;
    layer.platform_ref = &layer;
    XIImageAE image(&layer, false);
    // The depth must come from the format alone. 1600 bytes over 100 pixels is 16 bytes each,
    // which would pass for float if it were worked out from the row length.
    EXPECT_EQ(image.GetBitDepth(), c.depth) << c.format << " " << c.rowbytes;
    EXPECT_EQ(image.GetWhiteLevel(), c.white);
    // When the rows are too short or the format is unknown, the base address is null, but width,
    // height and row bytes still repeat what the layer states. A non-zero size is therefore no
    // proof of readable pixels.
    EXPECT_EQ(image.GetBaseAddress() != nullptr, c.rows);
    EXPECT_EQ(image.GetWidth(), 100);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.GetRowBytes(), c.rowbytes);
    EXPECT_EQ(image.GetNative(), &layer);
    EXPECT_EQ(image.GetColorSpace(), 32);
    EXPECT_FALSE(image.IsReadOnly());
    EXPECT_FALSE(image.IsBottomUp());
  }
  // Without a layer the image is read-only and empty, and its depth of 0 matches no pixel type.
  XIImageAE none;
  EXPECT_TRUE(none.IsReadOnly());
  EXPECT_EQ(none.GetBitDepth(), 0);
  EXPECT_EQ(none.GetWhiteLevel(), 0);
  EXPECT_EQ(none.GetBaseAddress(), nullptr);
  EXPECT_EQ(none.GetNative(), nullptr);
  PF_LayerDef negative{};
  negative.pixel_format = PF_PixelFormat_ARGB32;
  negative.data = pixels.data();
  negative.rowbytes = 400;
  negative.width = -100;
  negative.height = 2;
  // A negative width is reported as 0 and blocks access to the pixels, even though the data
  // pointer and row length are valid.
  XIImageAE bad(&negative, true);
  EXPECT_EQ(bad.GetWidth(), 0);
  EXPECT_EQ(bad.GetBaseAddress(), nullptr);
}
