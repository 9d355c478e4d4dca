/*
 * Builds small worlds, runs PixWorld operations on them and compares the pixels read back through
 * Line with values worked out by hand. The channel type comes from BuildTraits, so the same source
 * checks whichever depth it is compiled for, with separate float branches where integer limits do
 * not apply. The tests of resizing, compositing and line drawing put lambdas into the table from
 * GetPixWorldServices, which outlives a test, so they restore or null what they set before they
 * end. Worlds without storage are checked too, since a failed Size leaves a world in that state.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "DepthTestSupport.h"
#include "image/PixWorld.h"
#include "image/PixWorldServices.h"
#include "image/XIImageNative.h"

// PixWorld at the depth of this test program.
using Channel = BuildTraits::Channel;
// Full scale of one channel. Integer builds truncate kFull / 2 while float gives 0.5, so expected
// values below are formed with the same expression as the input.
constexpr Channel kFull = BuildTraits::kWhite;

namespace {
// Arguments are fractions of full scale, alpha first; comparing against another Px result
// therefore includes the same rounding on both sides.
Pix Px(double a, double r, double g, double b) { return MakePix<Pix>(a, r, g, b); }

// Neither accessor checks bounds, so callers must keep x and y inside the world. Set can take a
// const world because Line hands out writable pixels even from a const one.
Pix At(const PixWorld& w, int x, int y) { return w.Line(y).pixels[x]; }
void Set(const PixWorld& w, int x, int y, Pix p) { w.Line(y).pixels[x] = p; }

// Fills every pixel with a value unique to its position.
void Number(const PixWorld& w) {
  // The channel offsets 1 to 4 make a swapped channel visible, and the factor 10 keeps positions
  // distinct up to a width of 10. The largest value used here is 4 + 6 + 10 * 8 = 90, in the 7 x 9
  // world, which fits an 8-bit channel.
  for (int y = 0; y < w.GetHeight(); ++y)
    for (int x = 0; x < w.GetWidth(); ++x) {
      Pix p;
      p.alpha = Channel(1 + x + 10 * y);
      p.red = Channel(2 + x + 10 * y);
      p.green = Channel(3 + x + 10 * y);
      p.blue = Channel(4 + x + 10 * y);
      Set(w, x, y, p);
    }
}
}  // namespace

TEST(PixWorld, ConstructionAndGeometry) {
  PixWorld w(10, 20);
  EXPECT_EQ(w.GetWidth(), 10);
  EXPECT_EQ(w.GetHeight(), 20);
  EXPECT_TRUE(w.GetUseAlpha());
  // ShortRect runs top, left, bottom, right, so a world 10 wide and 20 high gives {0, 0, 20, 10},
  // not the order of the constructor's arguments.
  EXPECT_EQ(w.Box(), (ShortRect{0, 0, 20, 10}));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_TRUE(SamePixel(At(w, x, y), Pix::Transparent));
  PixLine line = w.Line(3);
  EXPECT_EQ(line.width, 10);
  EXPECT_EQ(line.rowBytes, w.GetRowBytes());
  // The row stride counts bytes, not pixels, hence the byte pointers on both sides.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(line.pixels),
            static_cast<uint8_t*>(w.GetBaseAddress()) + 3 * w.GetRowBytes());

  PixWorld empty;
  EXPECT_EQ(empty.Box(), (ShortRect{0, 0, 0, 0}));
  // A world without storage answers Line with a null pointer and zero sizes, so a caller can test
  // pixels before using a row.
  PixLine none = empty.Line(0);
  EXPECT_EQ(none.pixels, nullptr);
  EXPECT_EQ(none.rowBytes, 0);
  EXPECT_EQ(none.width, 0);
  EXPECT_FALSE(empty.GetUseAlpha());
  // Pixel operations on a world without storage do nothing.
  empty.Fill(ShortRect{0, 0, 5, 5}, Pix::Black);
  empty.FlipImage(3);
  empty.SetAlpha(0);
  // Tried in both directions: the world without storage is first the target, then the source.
  empty.Duplicate(w);
  w.Duplicate(empty);

  // Width is right - left = 11 - 3 and height is bottom - top = 7 - 2; the rectangle's origin does
  // not survive into the world.
  PixWorld fromRect(ShortRect{2, 3, 7, 11});
  EXPECT_EQ(fromRect.GetWidth(), 8);
  EXPECT_EQ(fromRect.GetHeight(), 5);
}

TEST(PixWorld, CopiesSharePixelsButNotOptions) {
  // Made on the heap so that it can be destroyed while its copy is still in use.
  PixWorld* first = new PixWorld(4, 4);
  Set(*first, 1, 1, Px(1, 1, 0, 0));
  first->SetUseAlpha(false);
  PixWorld copy(*first);
  EXPECT_FALSE(copy.GetUseAlpha());  // a fresh option set reads the default, false
  copy.SetUseAlpha(true);
  EXPECT_FALSE(first->GetUseAlpha());
  // The copy must keep the shared pixels alive by itself; if they belonged to the first world
  // alone, the next read would touch freed memory.
  delete first;
  EXPECT_TRUE(SamePixel(At(copy, 1, 1), Px(1, 1, 0, 0)));

  PixWorld assigned(2, 2);
  assigned.SetUseAlpha(false);
  // The copy's flag is true at this point and the target's is false, so the value read afterwards
  // shows whose options were kept.
  assigned = copy;
  EXPECT_EQ(assigned.GetBaseAddress(), copy.GetBaseAddress());
  EXPECT_FALSE(assigned.GetUseAlpha());  // assignment keeps the target's own options
}

TEST(PixWorld, SizeClearsAndReusesStorage) {
  PixWorld w(4, 3);
  Set(w, 0, 0, Px(1, 1, 1, 1));
  void* base = w.GetBaseAddress();
  w.SetUseAlpha(false);
  // This rectangle is 4 wide and 3 high, the size the world already has, so the same storage stays
  // in place. It is still cleared and the alpha flag set again, which is why a caller cannot use
  // Size to keep its pixels.
  EXPECT_TRUE(w.Size(ShortRect{0, 0, 3, 4}, true));
  EXPECT_EQ(w.GetBaseAddress(), base);
  EXPECT_TRUE(SamePixel(At(w, 0, 0), Pix::Transparent));
  EXPECT_TRUE(w.GetUseAlpha());
  // The unsigned form takes width before height, the reverse of the order in which the box then
  // lists them.
  EXPECT_TRUE(w.Size(6u, 5u, true));
  EXPECT_EQ(w.Box(), (ShortRect{0, 0, 5, 6}));
  PixWorld other(2, 9);
  EXPECT_TRUE(w.Size(other, true));
  EXPECT_EQ(w.Box(), (ShortRect{0, 0, 9, 2}));
}

// Whether the storage is kept (the same size) or made anew, and whatever was written before,
// every pixel comes out transparent and the alpha flag set, as a fill leaves them.
TEST(PixWorld, NewAndKeptStorageComeOutTransparentEverywhere) {
  // Returns at the first pixel that differs, which leaves one expectation per world instead of one
  // per pixel.
  const auto everyPixelTransparent = [](const PixWorld& w) {
    for (int y = 0; y < w.GetHeight(); ++y)
      for (int x = 0; x < w.GetWidth(); ++x)
        if (!SamePixel(At(w, x, y), Pix::Transparent)) return false;
    return true;
  };
  for (const unsigned width : {7u, 9u}) {  // 7: the storage is kept; 9: made anew
    PixWorld w(7, 5);
    EXPECT_TRUE(everyPixelTransparent(w));
    EXPECT_TRUE(w.GetUseAlpha());
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) Set(w, x, y, Px(1, 0.5, 0.25, 1));
    // The pixels and the flag are both moved away from their fresh state first, so that a Size
    // which skipped the clearing would show.
    w.SetUseAlpha(false);
    EXPECT_TRUE(w.Size(width, 5u, true));
    EXPECT_TRUE(everyPixelTransparent(w)) << width;
    EXPECT_TRUE(w.GetUseAlpha()) << width;
  }
  PixWorld fromRect(ShortRect{0, 0, 6, 3});
  EXPECT_TRUE(everyPixelTransparent(fromRect));
  EXPECT_TRUE(fromRect.GetUseAlpha());
}

TEST(PixWorld, SizeFailureThrowsOrReportsAsAsked) {
  PixWorld w(4, 4);
  // Zero height is refused. With false as the last argument the failure comes back as the result,
  // and the old 4 x 4 storage is gone as well, so the world must be sized again before use.
  EXPECT_FALSE(w.Size(ShortRect{0, 0, 0, 4}, false));
  EXPECT_EQ(w.GetBaseAddress(), nullptr);
  try {
    // With true the same failure is thrown as an int. FAIL is reached only when nothing was
    // thrown, and an exception of another type would pass the handler and fail the test too.
    w.Size(ShortRect{0, 0, 0, 4}, true);
    FAIL() << "no error thrown";
  } catch (int code) {
    EXPECT_EQ(code, -108);
  }
  // Wider than storage may be: fails visibly instead of narrowing the rows.
  EXPECT_FALSE(w.Size(20000u, 2u, false));
  EXPECT_EQ(w.GetBaseAddress(), nullptr);
  // The constructor has no result to return and does not throw here; a caller finds the failure by
  // looking for a null base address.
  PixWorld tooWide(20000, 2);
  EXPECT_EQ(tooWide.GetBaseAddress(), nullptr);
  EXPECT_EQ(tooWide.GetWidth(), 0);
}

TEST(PixWorld, FillClipsAndSetsUseAlpha) {
  PixWorld w(10, 10);
  Pix c = Px(1, 0.5, 0.25, 1);
  // Clipping leaves rows and columns 0 to 2, nine pixels in all.
  w.Fill(ShortRect{-5, -5, 3, 3}, c);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_TRUE(SamePixel(At(w, x, y), (x < 3 && y < 3) ? c : Pix::Transparent)) << x << "," << y;
  EXPECT_FALSE(w.GetUseAlpha());  // opaque colour, though most pixels stay transparent
  w.Fill(ShortRect{20, 20, 30, 30}, Px(0.5, 0, 0, 0));
  EXPECT_TRUE(w.GetUseAlpha());  // nothing written, the option still follows the colour
  // Were the sides swapped into order, the fill would cover rows and columns 2 to 4, and the pixel
  // at (4, 4) checked next would change.
  w.Fill(ShortRect{5, 5, 2, 2}, c);  // reversed: nothing
  EXPECT_TRUE(SamePixel(At(w, 4, 4), Pix::Transparent));
}

TEST(PixWorld, FillRGBSetAlphaAndScaleAlpha) {
  PixWorld w(3, 2);
  // An alpha that is neither zero nor full shows that FillRGB leaves it alone.
  w.Fill(w.Box(), Px(0.8, 0, 0, 0));
#if defined(KRV_BUILD_FLOAT)
  w.FillRGB(0.25f, 0.5f, 0.75f);
#else
  w.FillRGB(int(kFull / 4), int(kFull / 2), int(kFull));
#endif
  Pix p = At(w, 2, 1);
  EXPECT_EQ(p.alpha, Px(0.8, 0, 0, 0).alpha);
  EXPECT_EQ(p.green, Channel(kFull / 2));
  w.SetAlpha(kFull);
  EXPECT_FALSE(w.GetUseAlpha());
  EXPECT_EQ(At(w, 0, 0).alpha, kFull);
  // Any level short of full makes the world use its alpha, as full scale switched it off above.
  w.SetAlpha(Channel(kFull / 2));
  EXPECT_TRUE(w.GetUseAlpha());

  w.SetAlpha(Px(0.8, 0, 0, 0).alpha);
  // The factor is a percentage, and 100 must return the very same channel value, without a
  // rounding loss.
  w.ScaleAlpha(100.0f);
  EXPECT_EQ(At(w, 1, 1).alpha, Px(0.8, 0, 0, 0).alpha);
  w.ScaleAlpha(150.0f);
#if defined(KRV_BUILD_FLOAT)
  EXPECT_FLOAT_EQ(At(w, 1, 1).alpha, 1.2f);  // no limit in float
#else
  EXPECT_EQ(At(w, 1, 1).alpha, kFull);  // limited to full scale instead of wrapping
#endif
  w.SetAlpha(Channel(kFull / 2));
  w.ScaleAlpha(50.0f);
  Channel half = Channel(kFull / 2);
#if defined(KRV_BUILD_FLOAT)
  EXPECT_FLOAT_EQ(At(w, 0, 0).alpha, 0.25f);
#else
  // In integer builds the percentage becomes 256ths: 50 * 2.56 is 128. In 8 bits, half is 127, and
  // 127 * 128 = 16256, shifted right by 8, gives 63.
  EXPECT_EQ(At(w, 0, 0).alpha, Channel((int64_t(half) * int64_t(50.0f * 2.56f)) >> 8));
#endif
  // Unsigned channels have nothing below zero, so the comparison demands exactly 0 there, while a
  // float alpha may turn negative.
  w.ScaleAlpha(-20.0f);
  EXPECT_LE(At(w, 0, 0).alpha, Channel(0));
}

TEST(PixWorld, EraseAlphaTable) {
  // keep, invert -> alpha inside and outside the rectangle (left half of a 4 x 2 world).
  struct Case { int keep, invert; double inside, outside; };  // -1: unchanged
  const double kept = -1;
  // Invert chooses which side of the rectangle is selected: inside for 0, outside for 1. The
  // selected side becomes full, or stays as it was when keep is set, and the other side becomes
  // zero in all four cases.
  for (Case c : {Case{0, 0, 1, 0}, Case{0, 1, 0, 1}, Case{1, 0, kept, 0}, Case{1, 1, 0, kept}}) {
    PixWorld w(4, 2);
    w.Fill(w.Box(), Px(0.5, 0.1, 0.2, 0.3));
    Pix before = At(w, 0, 0);
    w.EraseAlpha(ShortRect{0, 0, 2, 2}, uint8_t(c.keep), uint8_t(c.invert));
    for (int x = 0; x < 4; ++x) {
      double want = x < 2 ? c.inside : c.outside;
      Pix p = At(w, x, 1);
      // The marker -1 lies outside the range of fractions, so it cannot be mistaken for a wanted
      // alpha.
      Channel wantAlpha = want == kept ? before.alpha : Px(want, 0, 0, 0).alpha;
      EXPECT_EQ(p.alpha, wantAlpha) << c.keep << c.invert << " x=" << x;
      EXPECT_EQ(p.red, before.red);
    }
  }
}

TEST(PixWorld, FlipImage) {
  PixWorld w(3, 3);
  Number(w);
  Pix corner = At(w, 0, 0), middle = At(w, 1, 1), right = At(w, 2, 0);
  // Value 1 mirrors left to right, 2 top to bottom and 3 both ways, so (0, 0) goes to (2, 2) and
  // the middle stays. Each flip undoes itself, which is how the test returns to the start between
  // checks; 4 and 0 change nothing.
  w.FlipImage(3);
  EXPECT_TRUE(SamePixel(At(w, 2, 2), corner));
  EXPECT_TRUE(SamePixel(At(w, 1, 1), middle));
  EXPECT_TRUE(SamePixel(At(w, 0, 2), right));
  w.FlipImage(3);
  w.FlipImage(1);
  EXPECT_TRUE(SamePixel(At(w, 2, 0), corner));
  w.FlipImage(1);
  w.FlipImage(2);
  EXPECT_TRUE(SamePixel(At(w, 0, 2), corner));
  w.FlipImage(2);
  w.FlipImage(4);
  w.FlipImage(0);
  EXPECT_TRUE(SamePixel(At(w, 0, 0), corner));
  // Even sizes have no fixed middle.
  PixWorld even(4, 2);
  Number(even);
  Pix a = At(even, 1, 0);
  // Column 1 goes to 3 - 1 = 2 and row 0 to row 1.
  even.FlipImage(3);
  EXPECT_TRUE(SamePixel(At(even, 2, 1), a));
}

TEST(PixWorld, DuplicateCopiesTheOverlap) {
  PixWorld src(4, 4), dst(2, 6);
  Number(src);
  dst.Fill(dst.Box(), Px(1, 1, 1, 1));
  // The overlap is 2 wide and 4 high, so rows 4 and 5 keep the earlier fill.
  dst.Duplicate(src);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 2; ++x)
      EXPECT_TRUE(SamePixel(At(dst, x, y), y < 4 ? At(src, x, y) : Px(1, 1, 1, 1))) << x << "," << y;
  // Same storage: nothing happens.
  PixWorld alias(src);
  alias.Duplicate(src);
  EXPECT_TRUE(SamePixel(At(src, 3, 3), At(alias, 3, 3)));
}

TEST(PixWorld, ChannelCopiesClipToTheOverlap) {
  // The four flags name the channels the copy has to bring over; the others must still hold the
  // fill.
  struct Case { void (PixWorld::*copy)(const PixWorld&) const; bool a, r, g, b; };
  const Case cases[] = {
      {&PixWorld::DuplicateAlpha, 1, 0, 0, 0},      {&PixWorld::DuplicateRed, 0, 1, 0, 0},
      {&PixWorld::DuplicateGreen, 0, 0, 1, 0},      {&PixWorld::DuplicateBlue, 0, 0, 0, 1},
      {&PixWorld::DuplicateRedGreen, 0, 1, 1, 0},   {&PixWorld::DuplicateRedBlue, 0, 1, 0, 1},
      {&PixWorld::DuplicateGreenBlue, 0, 0, 1, 1},  {&PixWorld::DuplicateColor, 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // The source is smaller than this world: only the overlap changes (ASan guards reads).
    PixWorld src(2, 3), dst(4, 5);
    Number(src);
    Pix keep = Px(1, 1, 1, 1);
    dst.Fill(dst.Box(), keep);
    (dst.*c.copy)(src);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 4; ++x) {
        Pix d = At(dst, x, y);
        bool in = x < 2 && y < 3;
        Pix s = in ? At(src, x, y) : keep;
        EXPECT_EQ(d.alpha, c.a ? s.alpha : keep.alpha);
        EXPECT_EQ(d.red, c.r ? s.red : keep.red);
        EXPECT_EQ(d.green, c.g ? s.green : keep.green);
        EXPECT_EQ(d.blue, c.b ? s.blue : keep.blue);
      }
  }
}

TEST(PixWorld, CopyToTopLeftCorner) {
  PixWorld src(4, 3), dst(6, 2);
  Number(src);
  // The source is narrower but taller than the destination, so each side limits one direction: 4
  // columns by 2 rows are written and the last two columns stay clear.
  src.CopyTo(dst);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_TRUE(SamePixel(At(dst, x, y), x < 4 ? At(src, x, y) : Pix::Transparent)) << x << "," << y;
  PixWorld part(3, 3);
  Rect area{1, 2, 9, 9};
  // The area starts at column 2, row 1 and reaches past the source, which leaves 2 x 2 pixels.
  // They land at the destination's corner, not at the area's own position.
  src.CopyTo(part, &area);
  EXPECT_TRUE(SamePixel(At(part, 0, 0), At(src, 2, 1)));
  EXPECT_TRUE(SamePixel(At(part, 1, 1), At(src, 3, 2)));
  EXPECT_TRUE(SamePixel(At(part, 2, 0), Pix::Transparent));
  EXPECT_TRUE(SamePixel(At(part, 0, 2), Pix::Transparent));
}

// Bands of rows copied one by one, in any order, make the whole copy, with or without an area.
TEST(PixWorld, CopyRowsToBandsMakeTheWholeCopy) {
  PixWorld src(7, 9);
  Number(src);
  const Rect area{2, 1, 8, 6};
  for (const Rect* a : {static_cast<const Rect*>(nullptr), &area}) {
    PixWorld whole(6, 8), banded(6, 8);
    src.CopyTo(whole, a);
    // Bands run from the first row up to, not including, the second. {5, 99} and {-3, 2} are cut
    // to the image and {4, 3} is empty, so rows 0 to 7 are covered once each, out of order.
    const long bands[][2] = {{5, 99}, {-3, 2}, {2, 5}, {4, 3}};
    for (const auto& b : bands) src.CopyRowsTo(banded, b[0], b[1], a);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 6; ++x) EXPECT_TRUE(SamePixel(At(banded, x, y), At(whole, x, y))) << x << "," << y;
  }
}

TEST(PixWorld, CopyFrameCopiesEqualSizesAndNeedsTheResizerOtherwise) {
  PixWorld src(3, 2), dst(3, 2), bigger(6, 4);
  Number(src);
  dst.CopyFrame(nullptr, src);
  EXPECT_TRUE(SamePixel(At(dst, 2, 1), At(src, 2, 1)));
  auto saved = GetPixWorldServices().resizePixMap;
  GetPixWorldServices().resizePixMap = nullptr;
  // Unequal sizes need the resizer; without one the copy throws instead of leaving the target
  // untouched and silent.
  EXPECT_THROW(bigger.CopyFrame(nullptr, src), int);
  // Static because the lambda captures nothing and could not reach an ordinary local.
  static int calls = 0;
  GetPixWorldServices().resizePixMap = [](Host*, const PixWorld&, const PixWorld&, bool opaque, bool second) {
    EXPECT_FALSE(opaque);
    EXPECT_FALSE(second);
    ++calls;
  };
  bigger.CopyFrame(nullptr, src);
  EXPECT_EQ(calls, 1);
  GetPixWorldServices().resizePixMap = saved;
}

#if defined(KRV_BUILD_FLOAT)
TEST(PixWorld, CompositeOverExample) {
  // (0.5, 1, 0, 0) over (0.5, 0, 0, 1) gives (0.75, 2/3, 0, 1/3), through a mask and
  // through Composite alike.
  PixWorld mask(1, 1), dst(1, 1), src(1, 1);
  mask.Fill(mask.Box(), PixFloat{{1, 0, 0, 0}});
  dst.Fill(dst.Box(), PixFloat{{0.5f, 0, 0, 1}});
  // The mask's alpha scales the colour's: 1 * 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. Red is
  // then 0.5 / 0.75 and blue 0.25 / 0.75, since the stored colour is not premultiplied.
  mask.CompositeMask(dst, nullptr, PixFloat{{0.5f, 1, 0, 0}});
  PixFloat p = At(dst, 0, 0);
  EXPECT_FLOAT_EQ(p.alpha, 0.75f);
  EXPECT_FLOAT_EQ(p.red, 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(p.green, 0.0f);
  EXPECT_FLOAT_EQ(p.blue, 1.0f / 3.0f);

  dst.Fill(dst.Box(), PixFloat{{0.5f, 0, 0, 1}});
  src.Fill(src.Box(), PixFloat{{1, 1, 0, 0}});
  // Opacity counts in 256ths here, so 128 turns the opaque source into the same half-covering
  // layer as above.
  src.Composite(dst, nullptr, src.Box(), dst.Box(), 128.0f, nullptr);
  p = At(dst, 0, 0);
  EXPECT_FLOAT_EQ(p.alpha, 0.75f);
  EXPECT_FLOAT_EQ(p.red, 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(p.blue, 1.0f / 3.0f);
}
#endif

TEST(PixWorld, CompositeClipsToBothImagesAndTheMatte) {
  // A 2 x 2 source placed so half of its rectangle lies outside it: only pixels the source
  // has are laid down (ASan guards the reads), opaque source over anything copies it.
  PixWorld src(2, 2), dst(4, 4), matte(4, 3);
  Number(src);
  // Number leaves tiny alphas, which would blend; full alpha makes a covered pixel an exact copy.
  src.SetAlpha(kFull);
  dst.Fill(dst.Box(), Px(1, 0, 0, 0));
  matte.Fill(matte.Box(), Px(1, 0, 0, 0));
  src.Composite(dst, &matte, ShortRect{0, 1, 4, 5}, ShortRect{0, 0, 4, 4}, 256.0f, nullptr);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      bool covered = x == 0 && y < 2;  // source x = x + 1 < 2, source y < 2, matte rows < 3
      Pix want = covered ? At(src, x + 1, y) : Px(1, 0, 0, 0);
      EXPECT_TRUE(SamePixel(At(dst, x, y), want)) << x << "," << y;
    }
}

TEST(PixWorld, CompositeMaskLargerThanTheDestinationDrawsItsCentre) {
  PixWorld mask(5, 5), dst(3, 1);
  mask.Fill(ShortRect{2, 0, 3, 5}, Px(1, 0, 0, 0));  // middle row opaque, the rest clear
  dst.Fill(dst.Box(), Px(1, 0, 0, 0));
  // The mask is centred: dst row 0 reads mask row (5 - 1) / 2 = 2, and its columns read mask
  // columns 1 to 3.
  mask.CompositeMask(dst, nullptr, Px(1, 1, 1, 1));
  for (int x = 0; x < 3; ++x) EXPECT_TRUE(SamePixel(At(dst, x, 0), Px(1, 1, 1, 1))) << x;
  PixWorld tall(1, 3);
  tall.Fill(tall.Box(), Px(1, 0, 0, 0));
  mask.CompositeMask(tall, nullptr, Px(1, 1, 1, 1));  // rows 1..3 of the mask: only row 2 opaque
  EXPECT_TRUE(SamePixel(At(tall, 0, 0), Px(1, 0, 0, 0)));
  EXPECT_TRUE(SamePixel(At(tall, 0, 1), Px(1, 1, 1, 1)));
  EXPECT_TRUE(SamePixel(At(tall, 0, 2), Px(1, 0, 0, 0)));
}

TEST(PixWorld, CompositeUsesTheInstalledCompositing) {
  static int whole = 0, offset = 0;
  PixWorldServices& s = GetPixWorldServices();
  s.compositePixMaps = [](const PixWorld&, const PixWorld&, const PixWorld*, float opacity, bool replace) {
    EXPECT_EQ(opacity, 100.0f);
    EXPECT_FALSE(replace);
    ++whole;
  };
  s.compositeOffsetPixMaps = [](const PixWorld&, const PixWorld&, const PixWorld*, const ShortRect&,
                                const ShortRect&, float, bool replace) {
    EXPECT_FALSE(replace);
    ++offset;
  };
  PixWorld src(3, 3), dst(3, 3), small(2, 2);
  // Equal sizes with whole rectangles take the plain service. The next call has a smaller
  // destination and takes the one that is given rectangles.
  src.Composite(dst, nullptr, src.Box(), dst.Box(), 100.0f, nullptr);
  src.Composite(small, nullptr, src.Box(), src.Box(), 100.0f, nullptr);
  EXPECT_EQ(whole, 1);
  EXPECT_EQ(offset, 1);
  // The table is global, so lambdas left here would answer Composite calls of later tests in the
  // same process.
  s.compositePixMaps = nullptr;
  s.compositeOffsetPixMaps = nullptr;
}

TEST(PixWorld, LineAndTextGoThroughTheirServices) {
  PixWorld w(4, 4);
  PixWorldServices& s = GetPixWorldServices();
  EXPECT_THROW(w.DrawLine(0, 0, 1, 1, Pix::White), int);
  static int32_t ends[4];
  s.drawLine = [](const PixWorld&, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Pix) {
    ends[0] = x0, ends[1] = y0, ends[2] = x1, ends[3] = y1;
  };
  // Coordinates reach the service as 16.16 fixed point: 0.5 * 65536 = 32768 and -1.25 * 65536 =
  // -81920.
  w.DrawLine(0.5f, -1.25f, 3.0f, 2.0f, Pix::White);
  EXPECT_EQ(ends[0], 32768);
  EXPECT_EQ(ends[1], -81920);
  EXPECT_EQ(ends[2], 3 * 65536);
  EXPECT_EQ(ends[3], 2 * 65536);
  s.drawLine = nullptr;
  char title[] = "t", message[] = "m";
  w.RenderMessage(title, message);  // no text service: draws nothing and does not fail
  EXPECT_TRUE(SamePixel(At(w, 0, 0), Pix::Transparent));
}
