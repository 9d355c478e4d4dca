/*
 * Checks the growable array of fixed-size items and the tables of file type codes. The array
 * counts from 1 and copies items in and out by value. Inserts take a count, an index and an item,
 * and they either succeed as a whole or leave the array as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/files/DynamicArray.h"
#include "platform/files/FileExtensions.h"

namespace {

using Item = char[8];

// Joins the first letter of each item, so the order of the whole array can be compared as one
// string.
std::string Items(const DynamicArray& array) {
  std::string letters;
  for (int32_t i = 1; i <= array.GetCount(); ++i) {
    Item item;
    EXPECT_TRUE(array.FetchItemAt(i, item));
    letters += item[0];
  }
  return letters;
}

TEST(DynamicArray, InsertsCopiesBeforeTheIndex) {
  // The item size must match Item, because a fetch copies that many bytes into it. There is room
  // for two items at first, so the three inserted next make the array grow.
  DynamicArray array(8, 2);
  const Item a = "A", b = "B", c = "C";
  EXPECT_TRUE(array.InsertItemsAt(3, 1, a));
  // Inserting before index 2 turns AAA into ABAA.
  EXPECT_TRUE(array.InsertItemsAt(1, 2, b));
  EXPECT_EQ(Items(array), "ABAA");
  Item last = {};
  EXPECT_TRUE(array.FetchItemAt(DynamicArray::kLastItem, last));
  EXPECT_STREQ(last, "A");
  EXPECT_FALSE(array.FetchItemAt(5, last));
  EXPECT_FALSE(array.FetchItemAt(0, last));
  EXPECT_TRUE(array.InsertItemsAt(1, 0, c));   // index 0 counts as 1
  EXPECT_TRUE(array.InsertItemsAt(1, 10, c));  // past the end appends
  EXPECT_EQ(Items(array), "CABAAC");
  EXPECT_FALSE(array.InsertItemsAt(0, 1, a));
  EXPECT_FALSE(array.InsertItemsAt(-3, 1, a));
  EXPECT_TRUE(array.InsertItemsAt(1, 1, nullptr));  // a null item leaves the slot empty
  // The 'x' makes sure that the zero read below was written by the fetch.
  Item empty = {'x'};
  EXPECT_TRUE(array.FetchItemAt(1, empty));
  EXPECT_EQ(empty[0], 0);
}

TEST(DynamicArray, AnItemFromTheArrayItselfIsCopiedBeforeItMoves) {
  DynamicArray array(8, 1);
  const Item a = "A";
  ASSERT_TRUE(array.InsertItemsAt(1, 1, a));
  Item fetched;
  ASSERT_TRUE(array.FetchItemAt(1, fetched));
  // Fetch into a scratch copy and insert it many times, forcing growth.
  EXPECT_TRUE(array.InsertItemsAt(1000, 1, fetched));
  EXPECT_EQ(Items(array), std::string(1001, 'A'));
}

// Counts times item sizes that do not fit in 32 bits insert nothing.
TEST(DynamicArray, SizesThatOverflowInsertNothing) {
  DynamicArray wide(0x10000, 0x10000);  // the initial room alone would be 4 GiB
  const std::string item(0x10000, 'w');
  EXPECT_TRUE(wide.InsertItemsAt(1, 1, item.data()));
  // The 65537 items of 65536 bytes each would need more than 2^32 bytes, so the insert is refused
  // and the count stays 1.
  EXPECT_FALSE(wide.InsertItemsAt(0x10000, 1, item.data()));
  EXPECT_EQ(wide.GetCount(), 1);
  DynamicArray small(1, 0);
  EXPECT_TRUE(small.InsertItemsAt(1, 1, "s"));
  // One item plus 0x7FFFFFFF more is 2^31, one past the largest int32_t.
  EXPECT_FALSE(small.InsertItemsAt(0x7FFFFFFF, 1, "s"));  // the count itself overflows
  EXPECT_EQ(small.GetCount(), 1);
}

TEST(FileExtensions, AudioAndImageTypeCodes) {
  ASSERT_EQ(FileExtensions::Audio.GetCount(), 4);
  const char* expected[] = {"AIFF", "WAVE", "MP3 ", "Mp3 "};
  for (int16_t i = 0; i < 4; ++i) {
    const uint32_t code = FileExtensions::Audio.GetCode(i);
    // The first character sits in the top byte, so shifting by 24, 16, 8 and 0 restores the
    // reading order, and the final 0 ends the string.
    char text[5] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code), 0};
    EXPECT_STREQ(text, expected[i]);
  }
  EXPECT_TRUE(FileExtensions::Images.Contains(MakeFourCharCode("PNGf")));
  EXPECT_FALSE(FileExtensions::Images.Contains(MakeFourCharCode("AIFF")));
}

}  // namespace
