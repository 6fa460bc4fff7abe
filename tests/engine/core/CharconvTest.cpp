// The browser's number conversions (printf and strtod standing in for the
// floating-point to_chars and from_chars its libc++ lacks) against the
// standard library's, which the desktop has: the same numbers must come
// out, and the same texts be refused.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Charconv.h"

namespace {

template <class T>
std::string Portable(T v) {
  char buf[64];
  auto r = engine::text::PortableFloatToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

const double kDoubles[] = {0.0,  1.0,    -2.5,   0.1,     1.0 / 3, 123456.789, 1e-7,
                           1e21, 2.5e-300, 6.02214076e23, 1e16, 0.30000000000000004,
                           std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};

TEST(Charconv, EveryDoubleReadsBackExactly) {
  for (double v : kDoubles) {
    const std::string text = Portable(v);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
  }
}

TEST(Charconv, DoublesTakeNoMoreDigitsThanTheStandardLibrarys) {
  for (double v : kDoubles) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    const std::string standard(buf, r.ptr);
    auto digits = [](const std::string& s) {
      size_t n = 0;
      for (char c : s.substr(0, s.find_first_of("eE"))) n += c >= '0' && c <= '9';
      return n;
    };
    EXPECT_LE(digits(Portable(v)), std::max<size_t>(digits(standard), 1)) << standard;
  }
}

TEST(Charconv, AFloatIsWrittenAsAFloatNotAsItsDoubleWidening) {
  EXPECT_EQ(Portable(0.1f), "0.1");
  EXPECT_EQ(Portable(16777216.0f), "16777216");
  EXPECT_EQ(std::strtof(Portable(3.14159274f).c_str(), nullptr), 3.14159274f);
}

TEST(Charconv, ATooSmallBufferIsRefused) {
  char buf[3];
  auto r = engine::text::PortableFloatToChars(buf, buf + sizeof buf, 123456.5);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
}

TEST(Charconv, ParsingAgreesWithTheStandardLibrary) {
  const std::string texts[] = {"10",  "-0.25", "1e3x", ".5",  "5.",  " 1",  "+1", "0x10",
                               "-0x1", "inf",  "-nan", "",    "abc", "-",   "1e", "1e400"};
  for (const std::string& text : texts) {
    double portable = -1, standard = -1;
    const char* b = text.data();
    const char* e = b + text.size();
    auto p = engine::text::PortableFloatFromChars(b, e, portable);
    auto s = std::from_chars(b, e, standard);
    EXPECT_EQ(p.ec == std::errc(), s.ec == std::errc()) << '"' << text << '"';
    if (p.ec != std::errc() || s.ec != std::errc()) continue;
    EXPECT_EQ(p.ptr - b, s.ptr - b) << text;
    if (std::isnan(standard))
      EXPECT_TRUE(std::isnan(portable)) << text;
    else
      EXPECT_EQ(portable, standard) << text;
  }
}

TEST(Charconv, BlanksAndPlusSignsAreRefusedAsByFromChars) {
  for (const std::string text : {" 1", "+1", "\t2", ""}) {
    double v = 7;
    auto r = engine::text::PortableFloatFromChars(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(r.ec, std::errc::invalid_argument) << text;
    EXPECT_EQ(v, 7) << text;
  }
}

}  // namespace
