/*
 * Checks that a thrown LException can be caught as std::exception and still yields its code and
 * its message, the message being readable both as a C string and as a length-prefixed one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/streams/LException.h"

namespace {

TEST(LException, ThrowCarriesTheCodeAndAnEmptyMessage) {
  try {
    LException::Throw(-108);
    FAIL() << "no exception";
  } catch (const std::exception& caught) {
    const auto* exception = dynamic_cast<const LException*>(&caught);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->GetErrorCode(), -108);
    EXPECT_STREQ(exception->what(), "");
    EXPECT_EQ(exception->GetErrorString()[0], 0);
  }
}

TEST(LException, KeepsAFullMessageAndCutsLongerOnes) {
  const std::string full(255, 'm');
  const LException exact(-50, full.c_str());
  EXPECT_EQ(std::strlen(exact.what()), 255u);
  // The length prefix is one byte, so 255 characters is the longest message it can describe.
  EXPECT_EQ(exact.GetErrorString()[0], 255);
  const std::string longer(400, 'x');
  const LException cut(-50, longer.c_str());
  EXPECT_EQ(std::string(cut.what()), longer.substr(0, 255));
}

}  // namespace
