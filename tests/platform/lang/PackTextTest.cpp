// The pieces the pack reader is built from: the tag scanner, the escape and comment rules,
// and the table of a large pack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lang/LanguageFixture.h"
#include "platform/lang/TagScanner.h"
#include "platform/lang/XMLTextCleaning.h"

namespace langtest {
namespace {

TEST(TagScanner, FindsTagsInAnyCaseWithinTheLimit) {
  struct Case {
    std::wstring text;
    size_t start;
    size_t limit;  // npos: the whole text
    std::wstring pattern;
    std::optional<size_t> expected;
  } cases[] = {
      {L"ab<key>cd", 0, std::wstring::npos, L"<KEY>", 2},
      {L"<Settings>", 0, std::wstring::npos, L"<settings>", 0},
      {L"<<KEY>", 0, std::wstring::npos, L"<KEY>", std::nullopt},  // the breaking "<" is not retried
      {L"x<<KEY><KEY>", 0, std::wstring::npos, L"<KEY>", 7},
      {L"<KEY>", 0, 4, L"<KEY>", std::nullopt},  // must end before the limit
      {L"<KEY><KEY>", 1, std::wstring::npos, L"<KEY>", 5},
      {L"<KEY>", 5, std::wstring::npos, L"<KEY>", std::nullopt},
      {L"<KEY>", 9, 3, L"<KEY>", std::nullopt},  // start past the limit
      {L"\u00C4<\u00E4>", 0, std::wstring::npos, L"<\u00C4>", std::nullopt},  // only ASCII letters fold
      {L"[{@`", 0, std::wstring::npos, L"{[`@", std::nullopt},
  };
  for (const Case& c : cases) {
    const size_t limit = c.limit == std::wstring::npos ? c.text.size() : c.limit;
    EXPECT_EQ(ScanForTag(c.text.data(), c.start, limit, c.pattern), c.expected);
  }
}

TEST(XMLTextCleaning, EscapesDecodeInOrderAndRestartAfterEachReplacement) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"a &amp; b", "a & b"},          {"&amp;amp;", "&"},        {"&amp;amp;amp;", "&"},
      {"&amp;lt;", "<"},               {"&lt;amp;", "<amp;"},     {"&amp;eacute;", "&eacute;"},
      {"&quot;&apos;&gt;", "\"'>"},    {"&AMP;", "&AMP;"},        {"&am", "&am"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    CleanXMLEscapeSequences(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(XMLTextCleaning, CommentsAreErasedWhileOneIsClosedAfterItsOpening) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"a<!-- x -->b<!--y-->c", "abc"}, {"a<!-- open", "a<!-- open"}, {"a-->b<!--c", "a-->b<!--c"},
      {"<!-->x", "x"},                  {"a<!--<!--x-->b", "ab"},     {"", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    StripXMLComments(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

// A pack parsed into a translator of its own, so the table can be inspected.
std::vector<wchar_t> Characters(const std::u32string& text) { return std::vector<wchar_t>(text.begin(), text.end()); }

TEST(PackTable, ReverseOrderedPackIsSortedOnceWithTheFirstDuplicateKept) {
  std::u32string entries;
  const int count = 20000;
  for (int i = count - 1; i >= 0; --i) {
    std::u32string key;
    for (char c : std::to_string(100000 + i)) key.push_back(static_cast<char32_t>(c));
    entries += Entry(key, U"<fr>T" + key + U"</fr>");
  }
  entries += Entry(U"100007", U"<fr>later</fr>");
  std::vector<wchar_t> chars = Characters(Pack(U"French", entries));
  UTranslate translator;
  translator.ParseDictionaryFile(chars.size(), chars.data());

  const auto& table = translator.GetTable();
  ASSERT_EQ(table.size(), static_cast<size_t>(count));
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(*table[i].mKey, std::to_string(100000 + i));
    if (i > 0) {
      EXPECT_LT(*table[i - 1].mKey, *table[i].mKey);
    }
  }
  size_t index = 0;
  EXPECT_TRUE(translator.FindTranslationIndex(&index, 6, "100007"));
  EXPECT_EQ(*table[index].mTranslation, "T100007");
}

TEST(PackTable, IndexOfAbsentKeysKeepsTheByteOrder) {
  std::vector<wchar_t> chars =
      Characters(Pack(U"French", Entry(U"b", U"<fr>1</fr>") + Entry(U"bb", U"<fr>2</fr>") +
                                     Entry(U"\u00E9", U"<fr>3</fr>") + Entry(U"d", U"<fr>4</fr>")));
  UTranslate translator;
  translator.ParseDictionaryFile(chars.size(), chars.data());
  ASSERT_EQ(translator.GetTable().size(), 4u);
  EXPECT_EQ(*translator.GetTable()[3].mKey, "\x8E");  // bytes compare unsigned: 0x8E after 'd'
  struct Case {
    std::string key;
    bool found;
    size_t index;
  } cases[] = {{"a", false, 0}, {"b", true, 0}, {"ba", false, 1}, {"bb", true, 1}, {"c", false, 2},
               {"d", true, 2},  {"e", false, 3}, {"\x8E", true, 3}, {"\xFF", false, 4}};
  for (const Case& c : cases) {
    size_t index = 99;
    EXPECT_EQ(translator.FindTranslationIndex(&index, c.key.size(), c.key.data()), c.found) << c.key;
    EXPECT_EQ(index, c.index) << c.key;
  }
  translator.CreateLostTranslation(4, 1, "\xFF");
  EXPECT_EQ(*translator.GetTable().back().mTranslation, "\xFF");
}

}  // namespace
}  // namespace langtest
