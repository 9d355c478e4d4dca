/*
 * Writes XML documents through the output layer and checks them byte for byte, as trees read back,
 * and on streams that fail. Output keeps track of the open elements, from which it takes the
 * indentation and whether EndDocument may report success. Attributes have to be written between
 * BeginElementAttrs and EndAttrs, before any child. Errors do not throw while writing: they are
 * remembered and show up in Good, in EndDocument or in the Close of a file stream, so a caller has
 * to check the results at the end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/xml/XmlNumber.h"
#include "platform/xml/XmlOutput.h"
#include "support/TempFolder.h"
#include "tests/platform/xml/XmlTree.h"

namespace {

using xmltest::Node;
using xmltest::ReadTree;

using Attrs = std::vector<std::pair<std::string, std::string>>;

// Leaves its elements closed but does not call EndDocument, so each test can check that result
// itself. The failure tests reuse it as a document longer than the room they offer.
void WriteExample(XML::Output& out) {
  out.BeginDocument("1.0", "US-ASCII", true);
  out.BeginElementAttrs("preset");
  out.WriteAttr("name", "Soft Glow");
  out.WriteAttr("version", 3);
  out.EndAttrs();
  out.WriteElement("filter", "Glow");
  out.BeginElement("params");
  out.BeginElementAttrs("param");
  out.WriteAttr("id", -7);
  out.EndAttrs();
  // The last argument is the number of significant digits, which is why a third comes out below as
  // 0.333333333333.
  out.WriteElement("value", 0.5, 12);
  out.WriteElement("time", 1.0 / 3.0, 12);
  out.WriteElement("enabled", true);
  out.WriteElement("tiny", 1e-07, 12);
  // Closes param. The leaf elements close themselves, so just the three opened with a Begin call
  // need an EndElement.
  out.EndElement();
  out.WriteElement("count", 42);
  out.WriteElement("label", std::string("Rock & Roll"));
  // The length byte says 4, so the x after it must not appear in the output.
  const unsigned char pascal[] = {4, 'p', 'a', 's', 'c', 'x'};
  out.WriteElement("short", pascal);
  out.EndElement();
  out.EndElement();
}

TEST(XmlOutput, WritesTheDocumentByteForByteAndItReadsBackAsTheSameTree) {
  XML::StringOutputStream stream;
  XML::Output out(stream);
  WriteExample(out);
  EXPECT_TRUE(out.EndDocument());
  EXPECT_EQ(stream.Text(),
            "<?xml version=\"1.0\" encoding=\"US-ASCII\" standalone=\"yes\"?>\n"
            "<preset name=\"Soft Glow\" version=\"3\">\n"
            "\t<filter>Glow</filter>\n"
            "\t<params>\n"
            "\t\t<param id=\"-7\">\n"
            "\t\t\t<value>0.5</value>\n"
            "\t\t\t<time>0.333333333333</time>\n"
            "\t\t\t<enabled>True</enabled>\n"
            "\t\t\t<tiny>1e-07</tiny>\n"
            "\t\t</param>\n"
            "\t\t<count>42</count>\n"
            "\t\t<label>Rock & Roll</label>\n"
            "\t\t<short>pasc</short>\n"
            "\t</params>\n"
            "</preset>\n");

  Node param{"param", Attrs{{"id", "-7"}}, "",
             {Node{"value", {}, "0.5", {}}, Node{"time", {}, "0.333333333333", {}},
              Node{"enabled", {}, "True", {}}, Node{"tiny", {}, "1e-07", {}}}};
  Node params{"params", {}, "",
              {param, Node{"count", {}, "42", {}}, Node{"label", {}, "Rock & Roll", {}}, Node{"short", {}, "pasc", {}}}};
  Node preset{"preset", Attrs{{"name", "Soft Glow"}, {"version", "3"}}, "", {Node{"filter", {}, "Glow", {}}, params}};
  // The tree reader puts the document under a root without a name, which lets it hold several top
  // elements.
  Node expected{"", {}, "", {preset}};
  EXPECT_EQ(ReadTree(stream.Text()), expected);
}

TEST(XmlOutput, RealsMatchPrintfInTheCLocale) {
  const double values[] = {0.5, 1.0 / 3.0, 1e-07, 1234567.0, 100000.0, -0.0, 2.5e300, -1e-300,
                           123456789012345.0, 0.1, 65536.0 * 45.5, 1e21};
  const int digits[] = {1, 6, 12, 17};
  for (double value : values) {
    for (int count : digits) {
      char reference[64];
      std::snprintf(reference, sizeof reference, "%.*g", count, value);
      // The count changes the form as well as the digits: 1234567 gives 1.23457e+06 with 6 digits
      // and 1234567 with 12. -0.0 must keep its sign and give -0.
      EXPECT_EQ(XML::FormatReal(value, count), reference) << value << " with " << count;
    }
  }
  XML::StringOutputStream stream;
  XML::Output out(stream);
  out.BeginElement("a");
  out.BeginElement("b");
  out.BeginElement("c");
  out.WriteElement("time", 0.5, 12);
  EXPECT_EQ(stream.Text(), "<a>\n\t<b>\n\t\t<c>\n\t\t\t<time>0.5</time>\n");
  // The missing end tags are not added; leaving elements open makes the result false.
  EXPECT_FALSE(out.EndDocument());  // three elements still open
}

TEST(XmlOutput, FlagsReadBackTrueOnlyFromTrue) {
  XML::StringOutputStream stream;
  XML::Output out(stream);
  out.BeginElement("r");
  out.WriteElement("yes", true);
  out.WriteElement("no", false);
  out.EndElement();
  EXPECT_EQ(stream.Text(), "<r>\n\t<yes>True</yes>\n\t<no>False</no>\n</r>\n");
  // Each flag starts as the opposite of what is stored, so both have to be set by the reader.
  bool yes = false, no = true;
  struct Read {
    static void Root(XML::Element& element, void* context) {
      // The table for the children of <r> arrives as the context, because this static function
      // cannot see the local arrays.
      element.Process(static_cast<const XML::Handler*>(context), nullptr);
    }
  };
  const XML::Handler flags[] = {XML::Handler("yes", yes), XML::Handler("no", no), XML::Handler::END};
  const XML::Handler top[] = {XML::Handler("r", Read::Root, const_cast<XML::Handler*>(flags)), XML::Handler::END};
  XML::MemoryInputStream in(stream.Text().data(), stream.Text().size());
  XML::Input input(in);
  input.Process(top, nullptr);
  EXPECT_TRUE(yes);
  EXPECT_FALSE(no);
}

TEST(XmlOutput, NamesTheReaderCouldNotReadBackAreMadeWritableAndTheFileReadsToItsEnd) {
  // The byte 0xFF is added as a char of its own, since in one literal the d after it would be read
  // as part of the hex escape.
  const std::string nasty = std::string("a<b\"c") + '\xFF' + "d";
  krvtest::TempFolder folder;
  const std::string path = (folder.path() / "preset.kvs").string();
  {
    XML::FileOutputStream stream(path.c_str());
    XML::Output out(stream);
    out.BeginDocument("1.0", "US-ASCII", true);
    out.BeginElementAttrs("preset");
    out.WriteAttr("name", nasty.c_str());
    out.EndAttrs();
    out.BeginElementAttrs("param");
    out.WriteAttr("name", nasty.c_str());
    out.EndAttrs();
    out.WriteElement("name", nasty);
    out.WriteElement("value", 0.25, 12);
    out.EndElement();
    out.BeginElement("param");
    out.WriteElement("name", "plain");
    out.WriteElement("value", 2);
    out.EndElement();
    out.WriteElement("end", "last");
    out.EndElement();
    EXPECT_TRUE(out.EndDocument());
    // Closing pushes out what is still buffered, so a successful EndDocument alone does not show
    // that the file is complete.
    EXPECT_TRUE(stream.Close());
  }
  std::ifstream file(path, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written.find('\xFF'), std::string::npos);

  XML::FileInputStream stream(path.c_str());
  Node tree = ReadTree(stream);
  // What is replaced depends on the place. An attribute value cannot hold the double quote that
  // ends it, but keeps the <.
  const std::string inAttribute = "a<b_c_d";
  // In element text it is the other way round: < would open a tag and becomes _, while the quote
  // stays. The byte 0xFF is replaced in both.
  const std::string inText = "a_b\"c_d";
  Node expected{"", {}, "",
                {Node{"preset", Attrs{{"name", inAttribute}}, "",
                      {Node{"param", Attrs{{"name", inAttribute}}, "", {Node{"name", {}, inText, {}}, Node{"value", {}, "0.25", {}}}},
                       Node{"param", {}, "", {Node{"name", {}, "plain", {}}, Node{"value", {}, "2", {}}}},
                       Node{"end", {}, "last", {}}}}}};
  // The elements after the two awkward names are compared too, so a name that upset the reader
  // would show as a lost or misplaced node.
  EXPECT_EQ(tree, expected);
}

// Takes a set number of bytes, then accepts less than it is offered, as a full device would. It
// also counts the calls made after that first short write.
class FailingStream : public XML::OutputStream {
 public:
  explicit FailingStream(int32_t room) : mRoom(room) {}
  int32_t write(const void*, int32_t count) override {
    // Checked before this call's own result is worked out, so the failing call itself is not
    // counted.
    if (mFailed) ++mCallsAfterFailure;
    int32_t taken = count < mRoom ? count : mRoom;
    mRoom -= taken;
    if (taken < count) mFailed = true;
    return taken;
  }
  int32_t mRoom;
  bool mFailed = false;
  int mCallsAfterFailure = 0;
};

TEST(XmlOutput, AFailedWriteIsReportedAndNothingFollowsIt) {
  // 30 bytes run out inside the XML declaration, so the rest of the example is written to a stream
  // that has already failed.
  FailingStream stream(30);
  XML::Output out(stream);
  WriteExample(out);
  EXPECT_FALSE(out.Good());
  EXPECT_FALSE(out.EndDocument());
  EXPECT_TRUE(stream.mFailed);
  // Output has to stop calling the stream after a short write, or later text could land after a
  // gap.
  EXPECT_EQ(stream.mCallsAfterFailure, 0);

  // A full disk: the buffered writes seem to succeed, closing reports the loss.
  XML::FileOutputStream full("/dev/full");
  XML::Output onDisk(full);
  WriteExample(onDisk);
  EXPECT_FALSE(full.Close());

  EXPECT_THROW(XML::FileInputStream("/nonexistent/folder/file"), XML::FileException);
  try {
    XML::FileOutputStream("/nonexistent/folder/file");
  } catch (const XML::FileException& failure) {
    // The exception carries the errno value of the failed open, so a caller can tell a missing
    // folder from other causes.
    EXPECT_EQ(failure.Error(), ENOENT);
  }
}

}  // namespace
