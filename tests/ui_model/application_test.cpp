/*
 * Runs a table of messages through ErrorBoxText and compares each result with the exact text
 * expected.
 */
#include "ui_model/application.h"

#include <gtest/gtest.h>

#include <utility>

namespace kavolt {
namespace {

TEST(ErrorBoxText, AddsAFullStopAfterCharactersThatSortAfterIt) {
  // The full stop is U+002E: '1' (U+0031) sorts after it and gains one; ')' (U+0029) sorts before
  // it and stays bare.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"Access denied", u"Access denied."},
      {u"Done.", u"Done."},
      {u"Really!", u"Really!"},
      {u"(x)", u"(x)"},
      {u"1", u"1."},
      {u"", u""},
      {u"\u0915", u"\u0915."},
  };
  for (const auto& [message, text] : cases)
    EXPECT_EQ(ErrorBoxText(message), text);
}

}  // namespace
}  // namespace kavolt
