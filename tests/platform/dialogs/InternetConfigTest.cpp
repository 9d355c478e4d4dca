/*
 * Checks how typed text becomes a full address, how addresses and documents reach the scripted
 * provider, and how Pascal strings are decoded. Only the opening test uses the dialogs fixture,
 * because the others never ask the provider for anything.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "DialogsFixture.h"
#include "platform/dialogs/CocoaStrings.h"
#include "platform/dialogs/InternetConfig.h"

namespace {

using ui::UiRequest;

TEST(InternetConfig, CleanMakesFullAddresses) {
  struct Case {
    const char* mText;
    const char* mUrl;
  };
  const Case cases[] = {
      {"kervala", "http://www.kervala.com"},
      {"www.kervala.com", "http://www.kervala.com"},
      {"WWW.KERVALA.COM", "http://WWW.KERVALA.COM"},
      {"ftp.example.org", "ftp://ftp.example.org"},
      {"news.example.org", "news://news.example.org"},
      {"NNTP.example.org", "news://NNTP.example.org"},
      {"mailto:a@b.org", "mailto:a@b.org"},
      {"https://example.org/x", "https://example.org/x"},
      {"support@kervala.com", "mailto:support@kervala.com"},
      {"kervala.com", "mailto:kervala.com"},
  };
  for (const Case& c : cases) {
    const auto url = UInternetConfig2::Clean(c.mText, static_cast<int>(std::strlen(c.mText)));
    ASSERT_NE(url, nullptr);
    EXPECT_STREQ(url.get(), c.mUrl) << c.mText;
  }
  EXPECT_EQ(UInternetConfig2::Clean(nullptr, 3), nullptr);
  EXPECT_EQ(UInternetConfig2::Clean("x", -1), nullptr);
  // The length bounds the text.
  EXPECT_STREQ(UInternetConfig2::Clean("kervala.com", 7).get(), "http://www.kervala.com");
}

using Opening = DialogsTest;

// The null launch fails before it gets to the provider, which is why only two addresses are
// recorded. The provider's own result, here -1, is passed back unchanged.
TEST_F(Opening, WebButtonAndHelpDocumentsAreHandedToTheProvider) {
  EXPECT_EQ(LaunchMakerWebPage(), 0);
  EXPECT_EQ(UInternetConfig2::Launch(nullptr, 0), kInternetConfigFailed);
  EXPECT_EQ(OpenHelpDocument("/usr/share/Tavrin/KRV AE 7/Documentation/KRV Blur.pdf"), 0);
  mUi.SetOpenResult(-1);
  EXPECT_EQ(UInternetConfig2::Launch("x", 1), -1);

  const auto urls = mUi.RequestsOf(UiRequest::kOpenUrl);
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0].mText, "http://www.kervala.com");
  const auto documents = mUi.RequestsOf(UiRequest::kOpenDocument);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].mText, "/usr/share/Tavrin/KRV AE 7/Documentation/KRV Blur.pdf");
}

// The first byte is the length. In the second string 0x8E cannot start a UTF-8 sequence, so it is
// read as Mac Roman, where it is the same accented letter.
TEST(CocoaStrings, PascalStringsReadAsUtf8ElseMacRoman) {
  const unsigned char utf8[] = "\x03\xC3\xA9x";
  const unsigned char roman[] = "\x02\x8Ex";
  EXPECT_EQ(NSStringStringWithPascalString(utf8), "\xC3\xA9x");
  EXPECT_EQ(NSStringStringWithPascalString(roman), "\xC3\xA9x");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(NSStringStringWithPascalString(nullptr).has_value());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("NSString stringWithPascalString conversion failed"),
            std::string::npos);
}

// The reset zeroes the counter changed here, while the flag reads 1 afterwards.
TEST(CocoaStrings, AttributeNamesAndCounters) {
  EXPECT_EQ(kTVQBorderAttributes[0], "TVQTextStyleBorderAttribute0");
  EXPECT_EQ(kTVQShadowAttributes[4], "TVQTextStyleShadowAttribute4");
  sCountedPrinter.mCounters[3] = 9;
  ResetGlobalCountedPrinter();
  EXPECT_EQ(sCountedPrinter.mCounters[3], 0);
  EXPECT_EQ(sCountedPrinter.mFlags[19], 1);
}

}  // namespace
