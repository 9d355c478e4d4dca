/*
 * Runs the table-driven XML reader over small documents held in memory and checks what it stores,
 * which callbacks it makes, which error it returns and where it stops. Most tests build a table
 * for the children of <r> and hand it to ReadRoot, which reaches them through a top-level entry
 * whose callback, Descend, processes the element with that table. Tests that need whole trees use
 * Walk instead, with a null-named entry whose context is the table itself. Capture copies an
 * element into a Seen, while Collect appends text pieces through the global gPieces, which has to
 * point to a vector before such a parse starts.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/xml/XmlReader.h"
#include "tests/platform/xml/XmlTestSupport.h"

namespace {

using xmltest::CallbackEntry;
using xmltest::DataEntry;
using xmltest::Reader;

// Holds what the latest Capture call saw. The name, attributes and empty flag are overwritten by
// the next call, but mCalls keeps adding up, so a test that reuses a Seen and checks the count
// must reset it first.
struct Seen {
  std::string mName;
  std::vector<std::pair<std::string, std::string>> mAttributes;
  bool mEmpty = false;
  int mCalls = 0;
};

// Copies the element's strings so that a test can compare them after parsing has finished. It
// reads none of the element's content and returns 0, which leaves the reader to skip whatever is
// inside.
int Capture(XML_Element_* element, void* context) {
  auto* seen = static_cast<Seen*>(context);
  seen->mName = element->mName;
  seen->mEmpty = element->mEmpty;
  seen->mAttributes.clear();
  for (const XML_Attr_* a = element->mAttributes; a; a = a->mNext) seen->mAttributes.emplace_back(a->mName, a->mValue);
  ++seen->mCalls;
  return 0;
}

// Goes one level down with the table and context the entry carries.
struct Level {
  const XML_Handler_* mTable;
  void* mContext;
};

int Descend(XML_Element_* element, void* context) {
  auto* level = static_cast<Level*>(context);
  // The result is passed back unchanged, so an error raised among the children also ends the level
  // above.
  return XML_ElementProcess(element, level->mTable, level->mContext);
}

// Catch-all: every element processes its children with the same table.
int Walk(XML_Element_* element, void* context) {
  // The one pointer serves twice, as the children's table and as their context. An entry using
  // Walk must therefore carry the address of its own table.
  return XML_ElementProcess(element, static_cast<const XML_Handler_*>(context), context);
}

// Collect ignores its context argument and writes here, so a test has to set this to a live vector
// before it parses with a Collect entry.
std::vector<std::string>* gPieces = nullptr;
// The length is passed on explicitly, so a call with no text is recorded as an empty string and
// can be checked like other pieces.
int Collect(const char* text, size_t length, void*) {
  gPieces->emplace_back(text, length);
  return 0;
}

// Reads <r>...</r> whose children are handled by `children`.
int ReadRoot(const std::string& document, const XML_Handler_* children, void* context, Reader** keep = nullptr) {
  // One Level is shared by all calls and refilled before each parse; the top entry holds its
  // address as the callback's context.
  static Level level;
  level = {children, context};
  const XML_Handler_ top[] = {CallbackEntry("r", Descend, &level), XML_Handler_::END};
  auto* reader = new Reader(document);
  int result = reader->Process(top);
  // With keep set, the caller takes ownership and must delete the reader, but can first ask it for
  // its error and position. Otherwise it is deleted here.
  if (keep) {
    *keep = reader;
  } else {
    delete reader;
  }
  return result;
}

// An attribute name is whatever stands before the equals sign, trailing space included, and the
// opening quote has to follow the equals sign directly.
TEST(XmlReader, AttributesAreTakenBetweenTheirQuotesWithSpacesBeforeEqualsInTheName) {
  Seen seen;
  const XML_Handler_ table[] = {CallbackEntry("a", Capture, &seen), XML_Handler_::END};
  {
    Reader reader("<a b=\"1\" c='x>y'/>");
    EXPECT_EQ(reader.Process(table), 0);
    ASSERT_EQ(seen.mCalls, 1);
    EXPECT_TRUE(seen.mEmpty);
    using P = std::pair<std::string, std::string>;
    // The value runs to the same kind of quote that opened it, so the > in 'x>y' does not end the
    // tag.
    EXPECT_EQ(seen.mAttributes, (std::vector<P>{P{"b", "1"}, P{"c", "x>y"}}));
  }
  {
    Reader reader("<a b =\"1\"/>");
    EXPECT_EQ(reader.Process(table), 0);
    ASSERT_EQ(seen.mAttributes.size(), 1u);
    EXPECT_EQ(seen.mAttributes[0].first, "b ");
  }
  {
    Reader reader("<a b= \"1\"/>");
    EXPECT_EQ(reader.Process(table), kXmlNotWellFormed);
  }
  {
    // A line feed after the element name is refused where a space is accepted. The reported line
    // is 2 because the line feed had already been read.
    Reader reader("<a\n b=\"1\"/>");
    EXPECT_EQ(reader.Process(table), kXmlNotWellFormed);
    EXPECT_EQ(reader.Line(), 2);
  }
}

TEST(XmlReader, AnyEndTagClosesTheCurrentElementAndUnknownElementsAreSkippedWhole) {
  char text[16] = {};
  Seen c;
  const XML_Handler_ children[] = {XML::Handler("b", text, sizeof text), CallbackEntry("c", Capture, &c),
                                   XML_Handler_::END};
  // The name in </zzz> is not compared with <b>. It closes <b>, and <c/> is then found as the next
  // child of <r>.
  EXPECT_EQ(ReadRoot("<r><b>one</zzz><c/></r>", children, nullptr), 0);
  EXPECT_STREQ(text, "one");
  EXPECT_EQ(c.mCalls, 1);

  // <c> inside an unknown element and inside an element whose callback reads nothing is
  // never seen; the siblings after them are.
  Seen nothing;
  // Clears the count of 1 left by the first document, so the check below sees calls from the
  // second one alone.
  c = Seen{};
  const XML_Handler_ more[] = {CallbackEntry("c", Capture, &c), CallbackEntry("quiet", Capture, &nothing),
                               XML_Handler_::END};
  // Four <c> elements lie inside <x> or <quiet>. The fifth is a direct child of <r>, so one call
  // with z='last' shows that skipping ended at the right tags.
  EXPECT_EQ(ReadRoot("<r><x><c/><y><c/></y></x><quiet a='1'><c/>text<c/></quiet><c z='last'/></r>", more, nullptr), 0);
  EXPECT_EQ(nothing.mCalls, 1);
  ASSERT_EQ(c.mCalls, 1);
  EXPECT_EQ(c.mAttributes[0].second, "last");
}

TEST(XmlReader, TypedEntriesConvertClampAndTakeOnlyTrueAsTrue) {
  // The starting values differ from the expected results, so an entry that stored nothing would
  // fail its check.
  int bounded = -1, unbounded = -1;
  bool upper = true, capital = false, lower = false;
  char small[5];
  // Bounds of 0 and 0 mean no clamping: the same text "  42xyz" gives 10 within 0 to 10 but 42
  // with 0 and 0.
  const XML_Handler_ children[] = {XML::Handler("n", bounded, 0, 10), XML::Handler("m", unbounded, 0, 0),
                                   XML::Handler("f", upper),          XML::Handler("t", capital),
                                   XML::Handler("u", lower),          XML::Handler("s", small, sizeof small),
                                   XML_Handler_::END};
  // TRUE is stored as false, while True and true are stored as true. The five-byte buffer keeps
  // "abcd" and its terminator out of eight characters.
  EXPECT_EQ(ReadRoot("<r><n>  42xyz</n><m>  42xyz</m><f>TRUE</f><t>True</t><u>true</u><s>abcdefgh</s></r>",
                     children, nullptr),
            0);
  EXPECT_EQ(bounded, 10);
  EXPECT_EQ(unbounded, 42);
  EXPECT_FALSE(upper);
  EXPECT_TRUE(capital);
  EXPECT_TRUE(lower);
  EXPECT_STREQ(small, "abcd");

  // Empty-element tags store 0, false and the empty text.
  int number = 99;
  bool flag = true;
  char text[8] = "zz";
  const XML_Handler_ empties[] = {XML::Handler("n", number, 0, 0), XML::Handler("f", flag),
                                  XML::Handler("s", text, sizeof text), XML_Handler_::END};
  EXPECT_EQ(ReadRoot("<r><n/><f/><s/></r>", empties, nullptr), 0);
  EXPECT_EQ(number, 0);
  EXPECT_FALSE(flag);
  EXPECT_STREQ(text, "");
}

// One text and the value it must leave in a field of each of the five number kinds.
struct NumberCase {
  const char* mText;
  int32_t mInt32;
  int64_t mInt64;
  uint32_t mUInt32;
  float mFloat;
  double mDouble;
};

// Leading white space is skipped and reading stops at the first character that does not fit, so
// "0x1F" gives 0 and "1,5" gives 1. Integer fields take no exponent: "1e999" is 1 for them but the
// largest finite value for float and double. Out-of-range integers stop at the nearest limit, so
// "-5" becomes 0 when unsigned and "99999999999" becomes INT32_MAX in 32 bits yet fits in 64.
TEST(XmlReader, NumbersAreDecimalSaturatingAndNeverNonFinite) {
  const NumberCase cases[] = {
      {"  42xyz", 42, 42, 42, 42.f, 42.0},
      {"-5", -5, -5, 0, -5.f, -5.0},
      {"+3.9", 3, 3, 3, 3.9f, 3.9},
      {"\n\t 7", 7, 7, 7, 7.f, 7.0},
      {"1,5", 1, 1, 1, 1.f, 1.0},
      {"99999999999", INT32_MAX, 99999999999LL, UINT32_MAX, 99999999999.f, 99999999999.0},
      {"-99999999999999999999999", INT32_MIN, INT64_MIN, 0, -1e23f, -1e23},
      {"nan", 0, 0, 0, 0.f, 0.0},
      {"inf", 0, 0, 0, 0.f, 0.0},
      {"-infinity", 0, 0, 0, 0.f, 0.0},
      {"0x1F", 0, 0, 0, 0.f, 0.0},
      {"1e999", 1, 1, 1, FLT_MAX, DBL_MAX},
      {"-1e999", -1, -1, 0, -FLT_MAX, -DBL_MAX},
      {"1e-999", 1, 1, 1, 0.f, 0.0},
      {"0.0000000000000000000000000000000000000000000000000001e-400", 0, 0, 0, 0.f, 0.0},
      {".5", 0, 0, 0, 0.5f, 0.5},
      {"2.5e3x", 2, 2, 2, 2500.f, 2500.0},
      {"7e", 7, 7, 7, 7.f, 7.0},
      {"", 0, 0, 0, 0.f, 0.0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.mText);
    // None of the cases expects 123 or -123, so a field that was left untouched shows up as a
    // failure.
    int32_t i32 = -123;
    int64_t i64 = -123;
    uint32_t u32 = 123;
    float f = -123.f;
    double d = -123.0;
    // The zero and null bounds switch clamping off, so the results show the limits of the types
    // themselves.
    const XML_Handler_ children[] = {XML::Handler("i", i32, 0, 0),
                                     XML::Handler::Int64("l", i64, 0, 0),
                                     XML::Handler::UInt32("u", u32, 0, 0),
                                     XML::Handler("f", f, 0.f, 0.f),
                                     XML::Handler("d", d, nullptr, nullptr),
                                     XML_Handler_::END};
    std::string t = c.mText;
    // The same text goes through all five conversions in a single parse, each under its own
    // element name.
    EXPECT_EQ(ReadRoot("<r><i>" + t + "</i><l>" + t + "</l><u>" + t + "</u><f>" + t + "</f><d>" + t + "</d></r>",
                       children, nullptr),
              0);
    EXPECT_EQ(i32, c.mInt32);
    EXPECT_EQ(i64, c.mInt64);
    EXPECT_EQ(u32, c.mUInt32);
    EXPECT_EQ(f, c.mFloat);
    EXPECT_EQ(d, c.mDouble);
  }
}

TEST(XmlReader, BoundsClampRealsAndEnumerationsMatchWholeNames) {
  double low = 0.0, high = 0.0;
  // Bounds for double are passed by address, so either side can be left out with null. Here -5 is
  // raised to -1 with no upper bound, and 5 is lowered to 2 with no lower bound.
  const double minimum = -1.0, maximum = 2.0;
  float clamped = 0.f;
  uint16_t choice = 7;
  uint16_t unchanged = 7;
  // An enumeration stores the position of the matching name, so "Mid" gives 1. The comparison
  // respects case: "mid" matches nothing and the field keeps its 7, without an error.
  const char* const names[] = {"Low", "Mid", "High"};
  const XML_Handler_ children[] = {XML::Handler("lo", low, &minimum, nullptr),
                                   XML::Handler("hi", high, nullptr, &maximum),
                                   XML::Handler("f", clamped, 1.f, 3.f),
                                   XML::Handler::Enumeration("e", &choice, 2, names, 3),
                                   XML::Handler::Enumeration("x", &unchanged, 2, names, 3),
                                   XML_Handler_::END};
  EXPECT_EQ(ReadRoot("<r><lo>-5</lo><hi>5</hi><f>0.5</f><e>Mid</e><x>mid</x></r>", children, nullptr), 0);
  EXPECT_EQ(low, -1.0);
  EXPECT_EQ(high, 2.0);
  EXPECT_EQ(clamped, 1.f);
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(unchanged, 7);
}

// A nested table adds its entries to the level that holds it. In the document <a> and <b> are
// siblings of <x>, not children of some inner element.
TEST(XmlReader, NestedTablesAreSearchedInPlaceWithTheirContext) {
  struct Inner {
    int mA = 0;
    double mB = 0;
  };
  struct Outer {
    int mX = 0;
    Inner mInner;
  };
  // Builds an entry that has no target address of its own. The reader finds the field by adding
  // mOffset to the context given for the level.
  auto relative = [](const char* name, XML_HandlerType_ kind, uint32_t size, size_t offset) {
    XML_Handler_ entry;
    entry.mName = name;
    entry.mKind = kind;
    entry.mSize = size;
    entry.mOffset = offset;
    return entry;
  };
  const XML_Handler_ inner[] = {relative("a", XML::kXmlInt32, 4, offsetof(Inner, mA)),
                                relative("b", XML::kXmlDouble, 8, offsetof(Inner, mB)), XML_Handler_::END};
  XML_Handler_ nested = XML::Handler::Nested(inner);
  nested.mSize = 1;
  // Offsets add up through the nesting: <b> is stored at &value plus the offset of mInner in Outer
  // plus the offset of mB in Inner.
  nested.mOffset = offsetof(Outer, mInner);
  const XML_Handler_ outer[] = {relative("x", XML::kXmlInt32, 4, offsetof(Outer, mX)), nested, XML_Handler_::END};
  Outer value;
  EXPECT_EQ(ReadRoot("<r><x>1</x><a>2</a><b>2.5</b></r>", outer, &value), 0);
  EXPECT_EQ(value.mX, 1);
  EXPECT_EQ(value.mInner.mA, 2);
  EXPECT_EQ(value.mInner.mB, 2.5);
}

// Writes the received pointer into the memory it points to, so the test can see afterwards which
// address was passed. The context must therefore point to a writable void*.
int RecordContext(XML_Element_*, void* context) {
  *static_cast<void**>(context) = context;
  return 0;
}

TEST(XmlReader, CallbackEntriesGetTheirOwnContextOrTheLevelsPlusTheirOffset) {
  struct Record {
    // The padding moves mSeen away from the start of Record. Without it, an entry whose offset was
    // ignored would still receive the expected address.
    int mPadding[3];
    void* mSeen[2];
  };
  Record record{};
  void* explicitSlot = nullptr;
  XML_Handler_ relative = CallbackEntry("rel", RecordContext);
  relative.mSize = 1;
  relative.mOffset = offsetof(Record, mSeen);
  // The first entry has no context and gets &record plus its offset. The second gets
  // &explicitSlot, although the level's context is &record.
  const XML_Handler_ children[] = {relative, CallbackEntry("own", RecordContext, &explicitSlot), XML_Handler_::END};
  EXPECT_EQ(ReadRoot("<r><rel/><own/></r>", children, &record), 0);
  EXPECT_EQ(record.mSeen[0], static_cast<void*>(&record.mSeen));
  EXPECT_EQ(explicitSlot, static_cast<void*>(&explicitSlot));
}

TEST(XmlReader, DocumentsCutShortBetweenTagsReadWithoutErrorElsewhereGiveError3) {
  struct Case {
    const char* mDocument;
    int mError;
  };
  // A missing </r> is accepted when the input ends between the children of <r>. An end inside a
  // tag, an element's text, a comment or a CDATA section gives 3. So does <unknown><deep>, which
  // stops after a complete tag, because skipping an element needs its end tag.
  const Case cases[] = {
      {"<r><s>x</s>", 0},       {"<r><s>x</s>\n  ", 0},    {"<r><s>x</s><t", 3},
      {"<r><s>x</s><t a=\"1", 3}, {"<r><s>x", 3},            {"<r><unknown><deep>", 3},
      {"<r><unknown a='", 3},   {"<r><!-- never closed", 3}, {"<r><![CDATA[ never", 3},
      {"<r></s", 3},            {"<r><s/", 3},             {"<", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mDocument);
    char s[8] = {};
    char t[8] = {};
    const XML_Handler_ children[] = {XML::Handler("s", s, sizeof s), XML::Handler("t", t, sizeof t),
                                     XML_Handler_::END};
    EXPECT_EQ(ReadRoot(c.mDocument, children, nullptr), c.mError);
  }
}

// The 0xFF byte acts as the end of input even though more text follows. Between two children of
// <r> that end is accepted, so the result is 0 and the second <s> is not read.
TEST(XmlReader, Byte0xFFEndsTheInputAndOtherBytesPassUnchanged) {
  char s[32] = {};
  const XML_Handler_ children[] = {XML::Handler("s", s, sizeof s), XML_Handler_::END};
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n<r><s>caf\xC3\xA9 & co</s>\xFF<s>lost</s></r>";
  Reader* reader = nullptr;
  EXPECT_EQ(ReadRoot(document, children, nullptr, &reader), 0);
  EXPECT_STREQ(s, "caf\xC3\xA9 & co");
  // The offset is that of the 0xFF byte itself; the byte is not counted as read.
  EXPECT_EQ(reader->Offset(), static_cast<int64_t>(document.find('\xFF')));
  delete reader;

  // Inside element text the end is premature.
  EXPECT_EQ(ReadRoot("<r><s>ab\xFF" "cd</s></r>", children, nullptr), kXmlPrematureEof);
}

// A run of line ends and spaces, with the number of lines it must count for.
struct LineEndCase {
  const char* mEnds;
  int mLines;
};

// Two different characters in a row form one line end, taken from the left. "\r\n\n" is therefore
// a pair and a single, and "\n\r\r" likewise, while "\n\n" is two singles.
TEST(XmlReader, CrLfCrLfAndLfCrEachEndOneLine) {
  const LineEndCase cases[] = {
      {"\n", 1},     {"\r", 1},         {"\r\n", 1},     {"\n\r", 1},     {"\n\n", 2},     {"\r\r", 2},
      {"\r\n\r\n", 2}, {"\n\r\n\r", 2}, {"\r\n\n", 2},   {"\n\r\r", 2},   {" \n \r\n ", 2},
  };
  for (const LineEndCase& c : cases) {
    std::string ends = c.mEnds;
    SCOPED_TRACE(testing::PrintToString(ends));
    // The invalid "<!x" stops the reader at a known place just after the line ends, where its line
    // and column can be checked.
    Reader reader("<r>" + ends + "<!x");
    XML_Handler_ walk[] = {CallbackEntry(nullptr, Walk, nullptr), XML_Handler_::END};
    // Walk takes its table from the context, so the entry is pointed at the array that contains it
    // once that array exists. The null name makes the entry match every element.
    walk[0].mArg1.mPointer = walk;
    EXPECT_EQ(reader.Process(walk), kXmlNotWellFormed);
    EXPECT_EQ(reader.Line(), 1 + c.mLines);
    // Trailing spaces of the line-end text count as columns before "<!x".
    size_t lastEnd = ends.find_last_of("\r\n");
    int64_t spaces = static_cast<int64_t>(ends.size() - lastEnd - 1);
    EXPECT_EQ(reader.Column(), 1 + spaces + 3);
  }
}

TEST(XmlReader, ElementTextStoresCrAndCrLfAsOneLineFeed) {
  char text[32] = {};
  const XML_Handler_ children[] = {XML::Handler("s", text, sizeof text), XML_Handler_::END};
  Reader* reader = nullptr;
  // The trailing "<!x" stops the reader at a known position. The three line ends still count as
  // three lines, although "\r\n" is stored as a single line feed.
  EXPECT_EQ(ReadRoot("<r><s>a\r\nb\rc\nd</s><!x", children, nullptr, &reader), kXmlNotWellFormed);
  EXPECT_STREQ(text, "a\nb\nc\nd");
  EXPECT_EQ(reader->Line(), 4);
  EXPECT_EQ(reader->Column(), 9);  // "d</s><!x" read on the fourth line
  delete reader;
}

TEST(XmlReader, ErrorsReportTheOneBasedPositionWhereReadingStopped) {
  XML_Handler_ walk[] = {CallbackEntry(nullptr, Walk, nullptr), XML_Handler_::END};
  walk[0].mArg1.mPointer = walk;
  {
    Reader reader("<r>\n<a b=\"12");
    EXPECT_EQ(reader.Process(walk), kXmlPrematureEof);
    EXPECT_EQ(reader.Line(), 2);
    EXPECT_EQ(reader.Column(), 9);
    // The first line takes 4 bytes with its line feed and the second 8, so the offset is 12. The
    // column is one more than the 8 characters read on that line.
    EXPECT_EQ(reader.Offset(), 12);
  }
  {
    Reader reader("<r>\r\n  <a>\r\n\t<b c=d/>");
    // The value lacks an opening quote, and reading stops after the d that stands in its place.
    // The tab counts as one column.
    EXPECT_EQ(reader.Process(walk), kXmlNotWellFormed);
    EXPECT_EQ(reader.Line(), 3);
    EXPECT_EQ(reader.Column(), 8);  // after "\t<b c=d"
    // The error stays: a later call returns it at once.
    EXPECT_EQ(reader.Process(walk), kXmlNotWellFormed);
  }
  EXPECT_STREQ(XML_InputGetErrorString(0), "no error");
  EXPECT_STREQ(XML_InputGetErrorString(1), "not well-formed");
  EXPECT_STREQ(XML_InputGetErrorString(2), "invalid value");
  EXPECT_STREQ(XML_InputGetErrorString(3), "premature eof");
  EXPECT_STREQ(XML_InputGetErrorString(4), "");
}

TEST(XmlReader, FixedFieldsRefuseOverlongInputWithError1) {
  XML_Handler_ walk[] = {CallbackEntry(nullptr, Walk, nullptr), XML_Handler_::END};
  walk[0].mArg1.mPointer = walk;
  // Gives count distinct attributes, for example " a0='v' a1='v'" for 2.
  auto attributes = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "='v'";
    return text;
  };
  struct Case {
    std::string mDocument;
    int mError;
  };
  // The cases mostly come in pairs, the longest accepted input and then one more: 79 characters
  // for an element name, 23 for an attribute name, 2047 for a value and 50 attributes. An open <r>
  // with 30 attributes leaves room for 20 on its child, so 21 are refused.
  const Case cases[] = {
      {"<" + std::string(79, 'e') + "/>", 0},
      {"<" + std::string(80, 'e') + "/>", 1},
      {"<r " + std::string(23, 'n') + "='v'/>", 0},
      {"<r " + std::string(24, 'n') + "='v'/>", 1},
      {"<r a='" + std::string(2047, 'v') + "'/>", 0},
      {"<r a='" + std::string(2048, 'v') + "'/>", 1},
      {"<r" + attributes(50) + "/>", 0},
      {"<r" + attributes(51) + "/>", 1},
      // The records of every open ancestor are held at once.
      {"<r" + attributes(30) + "><s" + attributes(20) + "/></r>", 0},
      {"<r" + attributes(30) + "><s" + attributes(21) + "/></r>", 1},
      // An attribute without "=" does not run on through the document.
      {"<r checked>" + std::string(40, 't') + "<s x='1'/></r>", 1},
      // The same limits hold in skipped content.
      {"<!DOCTYPE r []><?p " + std::string(24, 'n') + "='v'?>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mDocument.substr(0, 60));
    Reader reader(c.mDocument);
    EXPECT_EQ(reader.Process(walk), c.mError);
    // The attribute records have to be given back after a failure as well as after a success.
    EXPECT_EQ(reader.input()->mAttributesInUse, 0u);
  }
  // Unknown elements are skipped with the same limits.
  const XML_Handler_ none[] = {XML_Handler_::END};
  Reader skipped("<x><y " + std::string(24, 'n') + "='v'/></x>");
  EXPECT_EQ(skipped.Process(none), 1);
}

TEST(XmlReader, HandlerRecursionStopsAtTheNestingLimit) {
  XML_Handler_ walk[] = {CallbackEntry(nullptr, Walk, nullptr), XML_Handler_::END};
  walk[0].mArg1.mPointer = walk;
  auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<e>";
    for (int i = 0; i < levels; ++i) text += "</e>";
    return text;
  };
  // Together with the outer Process call, this many elements make exactly kXmlMaxProcessNesting
  // nested process calls, since Walk adds one for each element.
  Reader shallow(nested(kXmlMaxProcessNesting - 1));
  EXPECT_EQ(shallow.Process(walk), 0);
  Reader deep(nested(kXmlMaxProcessNesting + 10));
  EXPECT_EQ(deep.Process(walk), kXmlNotWellFormed);
  // Skipping has no recursion and no such limit.
  const XML_Handler_ none[] = {XML_Handler_::END};
  // With no entry to match, the outermost element is skipped whole, so 100000 levels pass where
  // Walk would have been stopped.
  Reader skipped(nested(100000));
  EXPECT_EQ(skipped.Process(none), 0);
}

TEST(XmlReader, LevelTextArrivesInPiecesClosedByAnEmptyCall) {
  std::vector<std::string> pieces;
  gPieces = &pieces;
  const XML_Handler_ text[] = {DataEntry(XML::kXmlCharacterData, Collect), XML_Handler_::END};
  // Text is delivered in pieces of at most 2048 bytes: 5000 is 2048 + 2048 + 904, followed by the
  // empty closing call.
  EXPECT_EQ(ReadRoot("<r>" + std::string(5000, 'x') + "</r>", text, nullptr), 0);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0].size(), 2048u);
  EXPECT_EQ(pieces[1].size(), 2048u);
  EXPECT_EQ(pieces[2].size(), 904u);
  EXPECT_EQ(pieces[3], "");

  pieces.clear();
  EXPECT_EQ(ReadRoot("<r> \t\r\n<s/>a b\nc</r>", text, nullptr), 0);
  // A new piece starts at the line end and another after <s/>, but the empty call comes once, at
  // the end of the level. The "\r\n" arrives unchanged here, unlike in a stored element text.
  EXPECT_EQ(pieces, (std::vector<std::string>{" \t", "\r\n", "a b\nc", ""}));

  pieces.clear();
  const XML_Handler_ comments[] = {DataEntry(XML::kXmlComment, Collect), DataEntry(XML::kXmlCData, Collect),
                                   XML_Handler_::END};
  EXPECT_EQ(ReadRoot("<r><!-- a -- b ---><![CDATA[x<y]]]>text<!----></r>", comments, nullptr), 0);
  // A comment or CDATA section gets its own empty closing call, so <!----> gives just that. A dash
  // or bracket before the closing mark belongs to the content, and "text" is absent because the
  // table has no entry for character data.
  EXPECT_EQ(pieces, (std::vector<std::string>{" a -- b -", "", "x<y]", "", ""}));

  // Without callbacks the same markup is skipped.
  char s[8] = {};
  const XML_Handler_ plain[] = {XML::Handler("s", s, sizeof s), XML_Handler_::END};
  // The <s> tags inside the comment and the CDATA section are not treated as elements, so the
  // buffer holds the text of the real one.
  EXPECT_EQ(ReadRoot("<r><!-- <s>no</s> --><![CDATA[<s>no</s>]]><s>yes</s></r>", plain, nullptr), 0);
  EXPECT_STREQ(s, "yes");
}

TEST(XmlReader, DeclarationsAndDocumentTypesAreReadAndDropped) {
  char s[8] = {};
  const XML_Handler_ children[] = {XML::Handler("s", s, sizeof s), XML_Handler_::END};
  // The stated encoding has no effect on the bytes, and the > inside the bracketed part does not
  // end the document type.
  EXPECT_EQ(ReadRoot("<?xml version=\"1.0\" encoding=\"EBCDIC\" standalone='no'?>\n"
                     "<!DOCTYPE r [<!ENTITY e 'v'>]>\n<r><s>v</s></r>",
                     children, nullptr),
            0);
  EXPECT_STREQ(s, "v");
  // An XML declaration has to end with ?>, so a plain > is refused.
  EXPECT_EQ(ReadRoot("<?xml version=\"1.0\">\n<r/>", children, nullptr), kXmlNotWellFormed);
  EXPECT_EQ(ReadRoot("<r><!x></r>", children, nullptr), kXmlNotWellFormed);
}

int Refuse(XML_Element_*, void*) { return 42; }

TEST(XmlReader, ACallbackErrorStopsEveryLevelAndStays) {
  const XML_Handler_ children[] = {CallbackEntry("bad", Refuse), XML_Handler_::END};
  Reader* reader = nullptr;
  // The unknown <a/> is skipped, then the 42 from Refuse passes through Descend and out of
  // Process. It is kept in the input too, so the second Process call below returns it again.
  EXPECT_EQ(ReadRoot("<r><a/><bad/><b/></r>", children, nullptr, &reader), 42);
  EXPECT_EQ(XML_InputGetError(reader->input()), 42);
  EXPECT_EQ(reader->Process(children), 42);
  delete reader;
}

TEST(XmlReader, ElementReadDataLeavesTheLessThanSignAndStoresCountLessOne) {
  struct Read {
    static int Data(XML_Element_* element, void* context) {
      auto* out = static_cast<std::string*>(context);
      char buffer[4];
      // Carries the buffer's capacity in and the number of characters stored out. One place is
      // held back, so 4 gives "abc".
      size_t count = sizeof buffer;
      int result = XML_ElementReadData(element, buffer, &count);
      out->assign(buffer, count);
      return result;
    }
  };
  std::string got;
  const XML_Handler_ children[] = {CallbackEntry("s", Read::Data, &got), XML_Handler_::END};
  // The callback leaves "def" and <t/> unread, and the parse still succeeds because the reader
  // skips the rest of <s>.
  EXPECT_EQ(ReadRoot("<r><s>abcdef<t/></s></r>", children, nullptr), 0);
  EXPECT_EQ(got, "abc");
  // An empty element stores a count of 0, which also replaces the "abc" left by the parse before.
  EXPECT_EQ(ReadRoot("<r><s/></r>", children, nullptr), 0);
  EXPECT_EQ(got, "");
}

}  // namespace
