/*
 * Drives the XML reader with tables of handlers and checks errors, exceptions, attributes and
 * skipping. Input::Process matches the top elements against a table and calls back with an
 * Element; a callback goes deeper by calling Process on that element with a table of its own.
 * Parsing thus happens inside nested callbacks, and errors have to travel out through them. Tables
 * end with Handler::END, and the context pointer given with a handler is passed on to its
 * callback.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/xml/XmlHandler.h"
#include "platform/xml/XmlInput.h"

namespace {

// Returns the exception by value so that a test can look at its fields after the reader and its
// stream are gone.
XML::ParseException ReadExpectingFailure(const std::string& document, const XML::Handler* table) {
  XML::MemoryInputStream stream(document.data(), document.size());
  XML::Input input(stream);
  try {
    input.Process(table, nullptr);
  } catch (const XML::ParseException& failure) {
    return failure;
  }
  ADD_FAILURE() << "no ParseException";
  // Reached if nothing was thrown. The zeros merely satisfy the return type, as the failure has
  // been recorded by then.
  return XML::ParseException(0, 0, 0, 0);
}

int gThirdLevelCalls = 0;
void Third(XML::Element&, void*) { ++gThirdLevelCalls; }
// The table is local, which is enough because Process has finished with it before the callback
// returns.
void Second(XML::Element& element, void*) {
  const XML::Handler table[] = {XML::Handler("c", Third), XML::Handler::END};
  element.Process(table, nullptr);
}
void First(XML::Element& element, void*) {
  const XML::Handler table[] = {XML::Handler("b", Second), XML::Handler::END};
  element.Process(table, nullptr);
}

TEST(XmlElementLayer, AParseErrorThreeLevelsDownThrowsOnceWithItsPosition) {
  const XML::Handler top[] = {XML::Handler("a", First), XML::Handler::END};
  gThirdLevelCalls = 0;
  XML::ParseException failure =
      ReadExpectingFailure("<a>\n\t<b>\n\t\t<c/>\n\t\t<c x=1/>\n\t</b>\n</a>\n", top);
  // The good <c/> was delivered before the broken one was reached, so callbacks may already have
  // run when a parse error is thrown.
  EXPECT_EQ(gThirdLevelCalls, 1);
  EXPECT_EQ(failure.Error(), 1);
  EXPECT_STREQ(failure.What(), "not well-formed");
  EXPECT_EQ(failure.Line(), 4);
  EXPECT_EQ(failure.Column(), 9);  // after "\t\t<c x=1"
  // The first three lines take 4 + 5 + 7 = 16 bytes, and 8 more lead up to the fault. The offset
  // counts from 0 and the column from 1, hence 24 and 9.
  EXPECT_EQ(failure.Offset(), 24);

  XML::ParseException cut = ReadExpectingFailure("<a>\n\t<b>\n\t\t<c>text", top);
  EXPECT_EQ(cut.Error(), 3);
  EXPECT_STREQ(cut.What(), "premature eof");
}

void Throws(XML::Element&, void*) { throw std::runtime_error("from a callback"); }

TEST(XmlElementLayer, OtherExceptionsPassThroughTheReader) {
  const XML::Handler inner[] = {XML::Handler("x", Throws), XML::Handler::END};
  struct Outer {
    // The context carries the table for the next level, so one callback can serve different inner
    // tables.
    static void Read(XML::Element& element, void* table) { element.Process(static_cast<const XML::Handler*>(table), nullptr); }
  };
  // The context parameter is a plain void pointer, so the const is cast away here and restored in
  // Read.
  const XML::Handler top[] = {XML::Handler("a", Outer::Read, const_cast<XML::Handler*>(inner)), XML::Handler::END};
  std::string document = "<a><x/></a>";
  XML::MemoryInputStream stream(document.data(), document.size());
  XML::Input input(stream);
  EXPECT_THROW(input.Process(top, nullptr), std::runtime_error);
}

struct Attributes {
  std::string mText;
  int mNumber = 0;
  int mMissing = 0;
  std::string mDefault;
  int mChildren = 0;
};

void ReadAttributes(XML::Element& element, void* context) {
  auto* out = static_cast<Attributes*>(context);
  out->mText = element.GetAttribute("name", "none");
  // Differs from the stored attribute in case alone, so the default must come back.
  out->mDefault = element.GetAttribute("Name", "none");
  element.GetAttribute("count", &out->mNumber, -1);
  element.GetAttribute("absent", &out->mMissing, -1);
}

void CountChild(XML::Element&, void* context) { ++static_cast<Attributes*>(context)->mChildren; }

TEST(XmlElementLayer, AttributesByExactNameAndUnreadElementsSkippedWhole) {
  Attributes out;
  const XML::Handler top[] = {XML::Handler("a", ReadAttributes, &out), XML::Handler("k", CountChild, &out),
                              XML::Handler::END};
  // Holds a bare ampersand, both kinds of quotes and two elements at the top level, all of which
  // the reader accepts.
  std::string document = "<a name='Rock & Roll' count=\" 12x\"><k/><k/></a><k/>";
  XML::MemoryInputStream stream(document.data(), document.size());
  XML::Input input(stream);
  input.Process(top, nullptr);
  EXPECT_EQ(out.mText, "Rock & Roll");
  EXPECT_EQ(out.mDefault, "none");
  // The number is read from " 12x": the leading space is skipped and reading stops at the x.
  EXPECT_EQ(out.mNumber, 12);
  EXPECT_EQ(out.mMissing, -1);
  // The callback of <a> read nothing: its children were skipped, the sibling was not.
  EXPECT_EQ(out.mChildren, 1);
}

TEST(XmlElementLayer, HandlerArrayHelperKeepsOneSlotForTheEnd) {
  int a = 0, b = 0, c = 0, d = 0;
  // Three slots hold two handlers and the end mark, so "c" and "d" are dropped without an error.
  XML::HandlerArrayHelper helper(3);
  helper.AddHandler(XML::Handler("a", a, 0, 0));
  helper.AddHandler(XML::Handler("b", b, 0, 0));
  helper.AddHandler(XML::Handler("c", c, 0, 0));
  helper.AddHandler(XML::Handler("d", d, 0, 0));
  const XML::Handler* table = helper.GetFinalPreppedHandlerArray();
  EXPECT_STREQ(table[0].mName, "a");
  EXPECT_STREQ(table[1].mName, "b");
  EXPECT_EQ(table[2].mKind, XML::kXmlEnd);
  EXPECT_EQ(table[2].mName, nullptr);

  XML::HandlerArrayHelper none(0);
  // Even with a size of 0 the table has its end mark, so it can be passed to Process.
  EXPECT_EQ(none.GetFinalPreppedHandlerArray()[0].mKind, XML::kXmlEnd);
}

}  // namespace
