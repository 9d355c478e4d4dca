// Feeds any bytes to the table-driven XML reader with a table that walks every element and
// uses every kind of entry. Each element's text and first attribute are also written back
// through XML::Output and read again: what the writer writes must read back as written.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/xml/XmlInput.h"
#include "platform/xml/XmlOutput.h"
#include "platform/xml/XmlSafeText.h"

namespace {

// Delivers the document in small pieces, so that tokens straddle the reader's refills.
class ChunkedStream : public XML::InputStream {
 public:
  // The bytes are borrowed, so they must outlive the stream. The chunk must be at least 1, because
  // with 0 every read would return 0, as at the end of the data.
  ChunkedStream(const uint8_t* data, size_t size, int32_t chunk) : mData(data), mSize(size), mChunk(chunk) {}
  // Returns the smallest of the bytes left, the bytes asked for and the chunk. With 5 bytes left
  // and a chunk of 3, large requests return 3, then 2, then 0. The copy is skipped at 0, so memcpy
  // never sees the null pointer an empty input may have.
  int32_t read(void* buffer, int32_t size) override {
    size_t n = mSize - mPosition;
    if (n > static_cast<size_t>(size)) n = static_cast<size_t>(size);
    if (n > static_cast<size_t>(mChunk)) n = static_cast<size_t>(mChunk);
    if (n > 0) std::memcpy(buffer, mData + mPosition, n);
    mPosition += n;
    return static_cast<int32_t>(n);
  }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPosition = 0;
  int32_t mChunk;
};

struct Typed {
  int mInt = 0;
  int mBounded = 0;
  int64_t mWide = 0;
  uint32_t mUnsigned = 0;
  float mFloat = 0;
  double mDouble = 0;
  bool mFlag = false;
  char mText[16] = {};
  char mNone[1] = {};
  uint8_t mChoice1 = 0;
  uint32_t mChoice4 = 0;
  uint8_t mOddWidth[3] = {};
};

struct Nested {
  int mRelative = 0;
};

// Copying is disabled because the table entries are built on this object's own members; a copied
// table would still refer to the original's fields.
struct Walk {
  Walk();
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  Typed mTyped;
  Nested mNested;
  size_t mTextBytes = 0;
  XML::Handler mNestedEntries[3];
  XML::Handler mEntries[20];
};

void Trap(bool condition) {
  if (!condition) __builtin_trap();
}

void TakePiece(const char*, size_t length, void*) { Trap(length <= 2048); }

struct RoundTrip {
  std::string mAttribute;
  std::string mText;
  bool mSeen = false;
};

// The buffer must hold the longest text Visit passes on, at most 4095 bytes before MakeWritable. A
// text cut short here would fail the final comparison.
void ReadBackText(XML::Element& element, void* context) {
  auto* back = static_cast<RoundTrip*>(context);
  static char buffer[8192];
  size_t length = element.ReadData(buffer, sizeof buffer);
  back->mText.assign(buffer, length);
}

void ReadBack(XML::Element& element, void* context) {
  auto* back = static_cast<RoundTrip*>(context);
  back->mSeen = true;
  back->mAttribute = element.GetAttribute("a", "");
  const XML::Handler children[] = {XML::Handler("t", ReadBackText, context), XML::Handler::END};
  element.Process(children, context);
}

// Writes a "v" element with one attribute and a "t" child, then parses that output. The results
// are compared with what MakeWritable returns, not with the raw strings, so characters it replaces
// do not count as a mismatch.
void CheckWriterRoundTrip(const std::string& attribute, const std::string& text) {
  XML::StringOutputStream written;
  XML::Output out(written);
  out.BeginDocument("1.0", "US-ASCII", true);
  out.BeginElementAttrs("v");
  out.WriteAttr("a", attribute.c_str());
  out.EndAttrs();
  out.WriteElement("t", text);
  out.EndElement();
  Trap(out.EndDocument());

  RoundTrip back;
  XML::MemoryInputStream in(written.Text().data(), written.Text().size());
  XML::Input input(in);
  const XML::Handler top[] = {XML::Handler("v", ReadBack, &back), XML::Handler::END};
  input.Process(top, nullptr);  // a ParseException here is a writer fault: it reaches the fuzzer
  // Without this check, an element that was never delivered would pass unnoticed when both strings
  // are empty.
  Trap(back.mSeen);
  Trap(back.mAttribute == XML::MakeWritable(attribute, XML::TextPlace::kAttributeValue));
  Trap(back.mText == XML::MakeWritable(text, XML::TextPlace::kElementText));
}

// The first letter of the name, modulo 4, picks the path: "d" (100) gives 0 and reads nothing, "a"
// (97) gives 1 and reads text before the children, "b" (98) gives 2 and goes straight to the
// children, "c" (99) gives 3 and reads with a tiny buffer.
void Visit(XML::Element& element, void* context) {
  auto* walk = static_cast<Walk*>(context);
  const char* name = element.Name();
  Trap(std::strlen(name) <= kXmlMaxElementName);
  const char* firstValue = "";
  int attributes = 0;
  for (const XML_Attr_* a = element.FirstAttribute(); a; a = a->mNext) {
    Trap(std::strlen(a->mName) <= kXmlMaxAttributeName && std::strlen(a->mValue) <= kXmlMaxAttributeValue);
    if (attributes++ == 0) firstValue = a->mValue;
  }
  Trap(attributes <= static_cast<int>(kXmlAttributePoolSize));
  int number = 0;
  element.GetAttribute("n", &number, 0);

  // What the callback does depends on the name, so every path is taken.
  unsigned action = static_cast<unsigned char>(name[0]) % 4;
  if (action == 0) return;  // reads nothing: the reader skips the element
  if (action == 1 || action == 3) {
    static char text[4096];
    // A capacity of 3 leaves room for at most 2 bytes of text, since the length must stay below
    // the capacity. This exercises text that does not fit.
    size_t capacity = action == 1 ? sizeof text : 3;
    size_t length = element.ReadData(text, capacity);
    Trap(length < capacity);
    walk->mTextBytes += length;
    // The text is copied into a string, so the shared static buffer can be reused by nested
    // visits.
    if (action == 1) CheckWriterRoundTrip(firstValue, std::string(text, length));
    if (action == 3) return;  // the children fall to the parent's table
  }
  // Passing the same table again makes the walk recursive, so elements at any depth reach these
  // handlers.
  element.Process(walk->mEntries, walk);
}

Walk::Walk() {
  static const char* const kChoices[] = {"a", "bb", "", "True"};
  // Static because the table keeps using the addresses of these limits after the constructor
  // returns.
  static const double kMinimum = -10.0;
  static const double kMaximum = 1e6;
  Typed& t = mTyped;

  XML::Handler relative;
  relative.mName = "rel";
  relative.mKind = XML::kXmlInt32;
  relative.mSize = 4;
  // The offset counts from the start of Nested, whose own entry is offset from the start of Walk.
  // Both hold only while Process is given a Walk as its context.
  relative.mOffset = offsetof(Nested, mRelative);
  mNestedEntries[0] = relative;
  mNestedEntries[1] = XML::Handler::LevelText(XML::kXmlComment, TakePiece);
  mNestedEntries[2] = XML::Handler::END;
  XML::Handler nested = XML::Handler::Nested(mNestedEntries);
  nested.mSize = 1;
  nested.mOffset = offsetof(Walk, mNested);

  // The list must end with END and stay within the 20 slots; 17 are filled here.
  XML::Handler* e = mEntries;
  *e++ = XML::Handler("i", t.mInt, 0, 0);
  *e++ = XML::Handler("b", t.mBounded, -5, 5);
  *e++ = XML::Handler::Int64("l", t.mWide, 0, 0);
  *e++ = XML::Handler::UInt32("u", t.mUnsigned, 1, 100);
  *e++ = XML::Handler("f", t.mFloat, 0.f, 0.f);
  *e++ = XML::Handler("d", t.mDouble, &kMinimum, &kMaximum);
  *e++ = XML::Handler("t", t.mFlag);
  *e++ = XML::Handler("s", t.mText, sizeof t.mText);
  *e++ = XML::Handler("z", t.mNone, 0);
  *e++ = XML::Handler::Enumeration("e", &t.mChoice1, 1, kChoices, 4);
  *e++ = XML::Handler::Enumeration("E", &t.mChoice4, 4, kChoices, 4);
  *e++ = XML::Handler::Enumeration("o", t.mOddWidth, 3, kChoices, 4);
  *e++ = nested;
  *e++ = XML::Handler::LevelText(XML::kXmlCharacterData, TakePiece);
  *e++ = XML::Handler::LevelText(XML::kXmlCData, TakePiece);
  *e++ = XML::Handler(nullptr, Visit, nullptr);
  *e++ = XML::Handler::END;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Sizes divisible by 3 use large pieces, the others 1 to 97 bytes. A size of 100 gives 1 + 3 = 4
  // bytes per read, and the result is never 0.
  int32_t chunk = size % 3 == 0 ? 2048 : static_cast<int32_t>(1 + size % 97);
  ChunkedStream stream(data, size, chunk);
  Walk walk;
  try {
    XML::Input input(stream);
    input.Process(walk.mEntries, &walk);
  } catch (const XML::ParseException& failure) {
    Trap(failure.Error() >= 1 && failure.Error() <= 3);
    // The offset is proved non-negative here before the next line casts it to size_t, where a
    // negative value would wrap to a huge one.
    Trap(failure.Line() >= 1 && failure.Column() >= 1 && failure.Offset() >= 0);
    Trap(static_cast<size_t>(failure.Offset()) <= size);
  }
  return 0;
}
