// The numbered string lists and the length-prefixed string conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/strings/PStrings.h"
#include "platform/strings/StringLists.h"

namespace {

// Returns the fetched row as a std::string, built from the length byte and the bytes after it. The
// flag is handed out only if asked for.
std::string Fetch(short list, short row, short size = 256, bool* found = nullptr) {
  unsigned char buffer[256];
  // If GetString stored nothing, the length byte would read 0xEE and give a string of 238
  // characters, which cannot be mistaken for an empty row.
  std::memset(buffer, 0xEE, sizeof buffer);
  const bool ok = GetString(list, row, buffer, size);
  if (found != nullptr) *found = ok;
  return std::string(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
}

TEST(StringLists, RowsComeWithTheProductNamePutIn) {
  bool found = false;
  EXPECT_EQ(Fetch(420, 3, 256, &found),
            "There is not enough memory available to complete the operation.  Please make more memory available by "
            "closing windows or quitting other applications, and try again.");
  EXPECT_TRUE(found);
  EXPECT_EQ(Fetch(420, 25), "An unspecified error has occurred.");
  EXPECT_EQ(Fetch(420, 5), "These settings are not compatible with this version of Kervala.");
  // The product name goes in exactly where its placeholder stands. No space is added, so the words
  // around it can run together.
  EXPECT_EQ(Fetch(420, 36).substr(0, 20), "Kervalacannot displa");
  // The searched text is 22 characters long, so finding it at size - 22 means the row ends with
  // it.
  EXPECT_EQ(Fetch(420, 31).find("closingKervalawindows."), Fetch(420, 31).size() - 22);
  EXPECT_EQ(Fetch(420, 115), "This version of Kervala\ndoes not run under Final Cut.");
  EXPECT_EQ(Fetch(450, 207, 64), "KRV Blur");
  EXPECT_EQ(Fetch(450, 0), "We don't use name 0");
  // The apostrophe comes out as the single byte 0xD5, so the text is not turned into UTF-8 on its
  // way.
  EXPECT_EQ(Fetch(420, 16), "Can\xD5t read settings file. The file is either corrupted or empty.");
}

TEST(StringLists, MissingListsAndRowsGiveTheEmptyStringAndFalse) {
  struct Case {
    short list, row;
  };
  // Covers a row number too high, a negative one and unknown lists. Row 364 is the first missing
  // one after row 363, which exists below.
  for (Case c : {Case{420, 135}, Case{420, -1}, Case{421, 0}, Case{450, 364}, Case{0, 3}}) {
    // Starts out true so that a false afterwards must come from the call.
    bool found = true;
    EXPECT_EQ(Fetch(c.list, c.row, 256, &found), "") << c.list << "/" << c.row;
    EXPECT_FALSE(found);
  }
  bool found = false;
  // An empty row and a missing one give the same text; the returned flag is what tells them apart.
  EXPECT_EQ(Fetch(450, 363, 256, &found), "");  // an existing but empty row
  EXPECT_TRUE(found);
  EXPECT_EQ(Fetch(420, 114, 256, &found), "");
  EXPECT_TRUE(found);
}

TEST(StringLists, TextWithoutPlaceholdersIsUnchangedAndCutToTheBuffer) {
  EXPECT_EQ(Fetch(420, 93),
            "Move the playhead to a previously tracked frame.\nToggle a checkbox to clear the render cache.\nChoose "
            "Mark > Play > Every Frame to resume tracking.");
  // The size counts the length byte, so 10 leaves room for 9 characters and 1 leaves room for
  // none.
  EXPECT_EQ(Fetch(420, 3, 10), "There is ");  // the first 9 bytes
  EXPECT_EQ(Fetch(420, 3, 1), "");
  // Row 84 is 255 bytes long: it comes out as its first 254, its full stop dropped.
  EXPECT_EQ(ErrorStringRow(84).size(), 255u);
  const std::string row84 = Fetch(420, 84);
  EXPECT_EQ(row84.size(), 254u);
  EXPECT_EQ(row84, std::string(ErrorStringRow(84).substr(0, 254)));
}

TEST(StringLists, TheNamesOfTheSuitesEffectsAreInTheNameList) {
  EXPECT_EQ(Fetch(450, 168), "KRV Radial Zived Uzad");
  EXPECT_EQ(Fetch(450, 362), "KRV Vector Blur Dissolve");
  EXPECT_EQ(Fetch(450, 302), "KRV Difference Blend");
  EXPECT_EQ(Fetch(450, 180), "");
}

TEST(PStrings, ConversionsCutAsTheirBuffersRequire) {
  unsigned char p[256];
  const std::string long300(300, 'x');
  c2pstrcpy(p, long300.c_str());
  // 300 characters are cut to 254, not 255: the last byte of the 256 is kept for a terminating
  // zero.
  EXPECT_EQ(p[0], 254);
  EXPECT_EQ(p[255], 0);
  unsigned char p63[64];
  C2PString63(std::string(100, 'y').c_str(), p63);
  // Here the 64-byte buffer is used up entirely, one length byte and 63 characters, with no room
  // for a zero.
  EXPECT_EQ(p63[0], 63);
  C2PString(std::string("abc"), p);
  char c[260];
  P2CString(p, c);
  EXPECT_STREQ(c, "abc");
  std::string s;
  P2CString(p, s);
  EXPECT_EQ(s, "abc");
  unsigned char copy[256];
  PStringCopy(p, copy);
  EXPECT_TRUE(ComparePStr(p, copy));
  C2PString("abd", copy);
  // The same length with a different last character.
  EXPECT_FALSE(ComparePStr(p, copy));
  C2PString("ab", copy);
  // A shorter string that matches as far as it goes is still unequal, so the lengths must be
  // compared as well.
  EXPECT_FALSE(ComparePStr(p, copy));
}

TEST(PStrings, ConcatenationKeepsTheTotalAt255) {
  unsigned char a[256], b[256];
  C2PString(std::string(200, 'a'), a);
  C2PString(std::string(200, 'b'), b);
  PStringConcat(a, b);
  // 200 + 200 exceeds what one length byte can hold, so all of a stays and just 255 - 200 = 55
  // characters of b are added.
  EXPECT_EQ(a[0], 255);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(a + 1), 255), std::string(200, 'a') + std::string(55, 'b'));
}

TEST(PStrings, NumbersLowercaseAndSixteenBitUnits) {
  unsigned char n[16];
  NumToString(-1234, n);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(n + 1), n[0]), "-1234");
  NumToString(0, n);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(n + 1), n[0]), "0");
  char text[] = "AbC-\xC4z";
  OurStrlwr2(text);
  // The byte 0xC4 stays as it is: lowercasing touches the ASCII letters and leaves bytes above
  // 0x7F alone.
  EXPECT_STREQ(text, "abc-\xC4z");
  // The conversion returns a new array that the caller owns, hence the array form of unique_ptr.
  std::unique_ptr<unsigned short[]> units(UTF16StringCreateWithCString("A\xD5"));
  EXPECT_EQ(units[0], 0x41);
  // Each byte is widened without its sign; a signed char would have given 0xFFD5.
  EXPECT_EQ(units[1], 0xD5);
  // The length leaves out the terminating zero unit.
  EXPECT_EQ(UTF16StringLength(units.get()), 2u);
  EXPECT_EQ(UTF16StringCreateWithCString(nullptr), nullptr);
  unsigned char p[256];
  C2PString("hi", p);
  std::unique_ptr<unsigned short[]> fromP(UTF16StringCreateWithPString(p));
  EXPECT_EQ(UTF16StringLength(fromP.get()), 2u);
}

}  // namespace
