/*
 * Pins down the exact results of the QXStringUtils helpers: numbers to and from text, trimming,
 * splitting and joining, UTF-8 characters, colours, HTML entities, text files and textures. Most
 * tests compare literal inputs with literal outputs, with tables where one rule has many edge
 * cases. The file tests change the search and writable paths of the shared FileSystem and put them
 * back afterwards. The texture test makes its own PNG and reads it back through readTextFile, so
 * it also depends on that function keeping binary data whole.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "quillox/utils/QXStringUtils.h"
#include "tests/support/TestEnvironment.h"

namespace {

using Strings = std::vector<std::string>;

TEST(QXStringUtils, ToStringWritesDefaultStreamFormat) {
  EXPECT_EQ(QXStringUtils::toString(42), "42");
  EXPECT_EQ(QXStringUtils::toString(-7L), "-7");
  EXPECT_EQ(QXStringUtils::toString(18446744073709551615ULL), "18446744073709551615");
  EXPECT_EQ(QXStringUtils::toString(2.5f), "2.5");
  EXPECT_EQ(QXStringUtils::toString(3.0f), "3");
  // Streams write six significant digits by default, so a third ends after 0.333333, and 3.0 above
  // loses its decimal point.
  EXPECT_EQ(QXStringUtils::toString(1.0f / 3.0f), "0.333333");
}

// One expected value serves both the int and the long reading, so it must fit an int.
struct NumberCase {
  const char* text;
  long expected;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class QXStringUtilsToNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(QXStringUtilsToNumber, ReadsLeadingNumberOrZero) {
  EXPECT_EQ(QXStringUtils::toNumber<int>(GetParam().text), GetParam().expected);
  EXPECT_EQ(QXStringUtils::toNumber<long>(GetParam().text), GetParam().expected);
}

// Reading skips leading whitespace and stops at the first character that does not fit. So "12.9"
// gives 12, "0x1F" gives the 0 before the x, and "007" is decimal 7. In "- 5" the sign is not
// followed by a digit, which leaves no number and gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, QXStringUtilsToNumber,
                         testing::Values(NumberCase{"12abc", 12}, NumberCase{"abc", 0},
                                         NumberCase{"", 0}, NumberCase{"   ", 0},
                                         NumberCase{"  -34", -34}, NumberCase{"\t+8", 8},
                                         NumberCase{"12.9", 12}, NumberCase{"0x1F", 0},
                                         NumberCase{"- 5", 0}, NumberCase{"007", 7}));

TEST(QXStringUtils, ToNumberOfAnOutOfRangeNumberIsZero) {
  // The number exceeds int, and the result is 0, not the largest int. The same text fits a long of
  // 64 bits, which the next line relies on.
  EXPECT_EQ(QXStringUtils::toNumber<int>("99999999999"), 0);
  EXPECT_EQ(QXStringUtils::toNumber<long>("99999999999"), 99999999999L);
}

TEST(QXStringUtils, IsIntegerOfText) {
  // Only digits pass, so a sign, a decimal point or a leading space is refused, and so is empty
  // text. Leading zeros are fine.
  EXPECT_FALSE(QXStringUtils::isInteger(std::string()));
  EXPECT_FALSE(QXStringUtils::isInteger(std::string("-1")));
  EXPECT_FALSE(QXStringUtils::isInteger(std::string("1.0")));
  EXPECT_FALSE(QXStringUtils::isInteger(std::string(" 1")));
  EXPECT_TRUE(QXStringUtils::isInteger(std::string("007")));
}

TEST(QXStringUtils, IsIntegerOfFloatLooksAtTheFirstDecimalOnly) {
  // 3.04 has 0 as its first decimal and passes as whole, while 3.14 has 1 and does not.
  EXPECT_TRUE(QXStringUtils::isInteger(3.f));
  EXPECT_TRUE(QXStringUtils::isInteger(3.04f));
  EXPECT_FALSE(QXStringUtils::isInteger(3.14f));
  EXPECT_FALSE(QXStringUtils::isInteger(0.5f));
  // Far beyond the range of the integer types: still a whole number, and no overflow.
  EXPECT_TRUE(QXStringUtils::isInteger(1e30f));
}

TEST(QXStringUtils, FloatToStringWithFormat) {
  // The value counts as whole because its first decimal is 0, so the format's two decimals are
  // dropped and "3.04" never appears.
  EXPECT_EQ(QXStringUtils::floatToString("%.2f", 3.04f), "3");
  EXPECT_EQ(QXStringUtils::floatToString("%.2f", 3.14f), "3.14");
  EXPECT_EQ(QXStringUtils::floatToString("%.1f", 12.f), "12");
  // 0.25 lies exactly between 0.2 and 0.3, and such a tie goes to the even digit.
  EXPECT_EQ(QXStringUtils::floatToString("%.1f", 0.25f), "0.2");
}

TEST(QXStringUtils, FloatToStringWithPrecisionTruncates) {
  // Rounding would give 2.57; the digits after the second decimal are simply cut. A precision of
  // -1 leaves the number uncut, and 0 removes the decimal point too.
  EXPECT_EQ(QXStringUtils::floatToString(2, 2.567f), "2.56");
  EXPECT_EQ(QXStringUtils::floatToString(-1, 2.567f), "2.567");
  EXPECT_EQ(QXStringUtils::floatToString(1, 2.99f), "2.9");
  // Cutting to two decimals would leave 7.03, but with 0 as the first decimal the number is
  // written as whole.
  EXPECT_EQ(QXStringUtils::floatToString(2, 7.03f), "7");
  EXPECT_EQ(QXStringUtils::floatToString(0, 5.5f), "5");
}

TEST(QXStringUtils, ToCommaStringGroupsByThree) {
  EXPECT_EQ(QXStringUtils::toCommaString(0), "0");
  EXPECT_EQ(QXStringUtils::toCommaString(100), "100");
  EXPECT_EQ(QXStringUtils::toCommaString(999), "999");
  EXPECT_EQ(QXStringUtils::toCommaString(1000), "1,000");
  EXPECT_EQ(QXStringUtils::toCommaString(1234567), "1,234,567");
  // The largest 64-bit value has 20 digits, so its first group holds two and six commas follow.
  EXPECT_EQ(QXStringUtils::toCommaString(18446744073709551615ULL), "18,446,744,073,709,551,615");
}

TEST(QXStringUtils, ReplaceAllNeverSearchesItsReplacement) {
  // The replacement contains the search text, so a search that started again inside it would never
  // finish.
  EXPECT_EQ(QXStringUtils::replaceAll("aXa", "a", "aa"), "aaXaa");
  // Matches are taken from the left and do not overlap: the first two letters become b and the
  // third is left over.
  EXPECT_EQ(QXStringUtils::replaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(QXStringUtils::replaceAll("a.b.c", ".", ""), "abc");
  EXPECT_EQ(QXStringUtils::replaceAll("none", "x", "y"), "none");
  // An empty search text would match everywhere, so it leaves the input as it is.
  EXPECT_EQ(QXStringUtils::replaceAll("abc", "", "x"), "abc");
  // The result ends at its first zero byte.
  EXPECT_EQ(QXStringUtils::replaceAll(std::string("ab\0cd", 5), "b", "B"), "aB");
  // The zero comes from the replacement here, which shows that the cut is made after replacing:
  // "a\0b" ends as "a".
  EXPECT_EQ(QXStringUtils::replaceAll("a-b", "-", std::string("\0", 1)), "a");
}

TEST(QXStringUtils, IsContainsAndCase) {
  EXPECT_TRUE(QXStringUtils::isContains("puzzle_01", "zle"));
  EXPECT_TRUE(QXStringUtils::isContains("abc", ""));
  EXPECT_TRUE(QXStringUtils::isContains("", ""));
  EXPECT_FALSE(QXStringUtils::isContains("abc", "abcd"));
  // The ä takes two bytes in UTF-8 and stays as it is; only the ASCII letters change case.
  EXPECT_EQ(QXStringUtils::toUpper("Mixed 1-ä"), "MIXED 1-ä");
  EXPECT_EQ(QXStringUtils::toLower("MiXeD"), "mixed");
}

// The three expected results belong to trimLeft, trimRight and trim in that order.
struct TrimCase {
  std::string text;
  std::string left, right, both;
};
void PrintTo(const TrimCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class QXStringUtilsTrim : public testing::TestWithParam<TrimCase> {};

TEST_P(QXStringUtilsTrim, CutsSpaceTabLineFeedAndVerticalTabOnly) {
  EXPECT_EQ(QXStringUtils::trimLeft(GetParam().text), GetParam().left);
  EXPECT_EQ(QXStringUtils::trimRight(GetParam().text), GetParam().right);
  EXPECT_EQ(QXStringUtils::trim(GetParam().text), GetParam().both);
}

// In " \tab\n" the escape is a tab followed by the letters ab, so the left trim removes two
// characters. Whitespace between letters stays, as "a b" shows. Text of nothing but whitespace is
// the exception to watch: a caller cannot test for blank input by trimming and checking for empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, QXStringUtilsTrim,
    testing::Values(TrimCase{"  ", "  ", "  ", "  "},  // only whitespace: unchanged
                    TrimCase{" \tab\n", "ab\n", " \tab", "ab"},
                    TrimCase{"\rab", "\rab", "\rab", "\rab"},  // CR is not whitespace
                    TrimCase{"ab\f", "ab\f", "ab\f", "ab\f"},  // neither is FF
                    TrimCase{"\v a b \v", "a b \v", "\v a b", "a b"}, TrimCase{"", "", "", ""},
                    TrimCase{"x", "x", "x", "x"}));

TEST(QXStringUtils, InsertJoinsWithSeparator) {
  EXPECT_EQ(QXStringUtils::insert({}, ","), "");
  EXPECT_EQ(QXStringUtils::insert({"a"}, ","), "a");
  // The empty element still gets its separators, so two of them stand side by side.
  EXPECT_EQ(QXStringUtils::insert({"a", "", "b"}, ", "), "a, , b");
}

struct SplitCase {
  std::string text;
  Strings parts;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class QXStringUtilsSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(QXStringUtilsSplit, KeepsEmptyPiecesExceptAfterATrailingDelimiter) {
  EXPECT_EQ(QXStringUtils::split(GetParam().text, ','), GetParam().parts);
}

// A delimiter closes a piece but does not open one after it: "," has one empty piece, ",," has
// two, and empty text has none. Joining and splitting are therefore not exact opposites, since
// "a," comes back as just "a" without the empty last element.
INSTANTIATE_TEST_SUITE_P(Texts, QXStringUtilsSplit,
                         testing::Values(SplitCase{"", {}}, SplitCase{"a,,b", {"a", "", "b"}},
                                         SplitCase{"a,b,", {"a", "b"}}, SplitCase{",a", {"", "a"}},
                                         SplitCase{",", {""}}, SplitCase{",,", {"", ""}},
                                         SplitCase{"abc", {"abc"}},
                                         SplitCase{"a,b,,", {"a", "b", ""}}));

TEST(QXStringUtils, Utf8CharactersAreCountedAndCut) {
  EXPECT_EQ(QXStringUtils::toArray("日本a"), (Strings{"日", "本", "a"}));
  EXPECT_EQ(QXStringUtils::toArray(""), Strings{});
  // These characters take two, three and four bytes, so each multi-byte length of UTF-8 is cut
  // once.
  EXPECT_EQ(QXStringUtils::toArray("é✈😀"), (Strings{"é", "✈", "😀"}));
  EXPECT_EQ(QXStringUtils::calcCharCount("é"), 1u);
  // Two Korean characters, a space and four letters make 7, although the text has 11 bytes.
  EXPECT_EQ(QXStringUtils::calcCharCount("퍼즐 game"), 7u);
  // Both stop at the first zero byte.
  EXPECT_EQ(QXStringUtils::calcCharCount(std::string("ab\0cd", 5)), 2u);
  EXPECT_EQ(QXStringUtils::toArray(std::string("ab\0cd", 5)), (Strings{"a", "b"}));
}

TEST(QXStringUtils, ListsToText) {
  EXPECT_EQ(QXStringUtils::toString(Strings{"a", "b", "c"}), "abc");
  // A list of characters keeps its zero byte, unlike toArray and calcCharCount, so the expected
  // text needs its length of 4.
  EXPECT_EQ(QXStringUtils::toString(std::vector<char>{'h', 'i', '\0', '!'}),
            std::string("hi\0!", 4));
}

struct ColorCase {
  std::string text;
  engine::Color3B color;
};
void PrintTo(const ColorCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class QXStringUtilsColor : public testing::TestWithParam<ColorCase> {};

TEST_P(QXStringUtilsColor, ReadsThreePartsOrWhite) {
  EXPECT_EQ(QXStringUtils::toColor3B(GetParam().text), GetParam().color) << GetParam().text;
}

// White is the answer when the number of parts is not three. With three parts each is read as a
// number, so an empty part gives 0 and "a,b,c" gives black, not white. Out-of-range parts wrap:
// 256 becomes 0, while -1 and 511 both become 255.
INSTANTIATE_TEST_SUITE_P(
    Texts, QXStringUtilsColor,
    testing::Values(ColorCase{" 10, 20 ,30", {10, 20, 30}}, ColorCase{"10,20", {255, 255, 255}},
                    ColorCase{"10,,30", {10, 0, 30}}, ColorCase{"", {255, 255, 255}},
                    ColorCase{"1,2,3,4", {255, 255, 255}},
                    ColorCase{"256,-1,511", {0, 255, 255}},  // low 8 bits
                    ColorCase{"a,b,c", {0, 0, 0}},
                    ColorCase{"10,20,30,", {10, 20, 30}},  // a trailing delimiter adds nothing
                    ColorCase{"\t10,20,30", {10, 20, 30}}));

TEST(QXStringUtils, ColourRoundTripsThroughText) {
  engine::Color3B colour(255, 128, 0);
  EXPECT_EQ(QXStringUtils::toString(colour), "255,128,0");
  EXPECT_EQ(QXStringUtils::toColor3B(QXStringUtils::toString(colour)), colour);
}

TEST(QXStringUtils, EncodeHTMLEntitiesInTableOrder) {
  // The ampersand has to be replaced before the others. Done last, it would also hit the one in
  // "&lt;" and turn it into "&amp;lt;".
  EXPECT_EQ(QXStringUtils::encodeHTMLEntities("a<b & 'c'>"), "a&lt;b &amp; &apos;c&apos;&gt;");
  // Text that is already encoded is encoded once more, so callers must apply this exactly once.
  EXPECT_EQ(QXStringUtils::encodeHTMLEntities("&lt;"), "&amp;lt;");
  EXPECT_EQ(QXStringUtils::encodeHTMLEntities("say \"hi\""), "say \"hi\"");
}

// FileSystem is shared by the whole process, so both paths are saved before the test changes them
// and restored in TearDown, even when a check has failed.
class QXStringUtilsFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = tessaroam::test::TestEnvironment::makeTempDir("string-files");
    savedPaths_ = fs()->getSearchPaths();
    savedWritable_ = fs()->getWritablePath();
    // Only names the directory; the fixture does not create it.
    fs()->setWritablePath((dir_ / "writable").string());
  }
  void TearDown() override {
    fs()->setSearchPaths(savedPaths_);
    fs()->setWritablePath(savedWritable_);
  }
  static engine::FileSystem* fs() { return engine::FileSystem::getInstance(); }

  std::filesystem::path dir_;
  std::vector<std::string> savedPaths_;
  std::string savedWritable_;
};

TEST_F(QXStringUtilsFiles, WrittenTextReadsBackWhole) {
  std::string path = (dir_ / "note.txt").string();
  const char raw[] = "line 1\nzero\0byte\n퍼즐";
  // The size leaves out the terminator but keeps the zero in the middle. Built from raw alone, the
  // string would end after "zero".
  std::string text(raw, sizeof raw - 1);
  QXStringUtils::writeTextFile(path, text);
  EXPECT_EQ(QXStringUtils::readTextFile(path), text);
  // Writing again replaces, never appends.
  QXStringUtils::writeTextFile(path, "short");
  EXPECT_EQ(QXStringUtils::readTextFile(path), "short");
  QXStringUtils::writeTextFile(path, "");
  EXPECT_EQ(QXStringUtils::readTextFile(path), "");
}

TEST_F(QXStringUtilsFiles, RelativeNamesReadFromSearchPathsAndWriteToTheWritableDirectory) {
  std::filesystem::create_directories(dir_ / "resources" / "config");
  std::ofstream(dir_ / "resources" / "config" / "a.json") << "{\"packaged\":true}";
  fs()->setSearchPaths({(dir_ / "resources").string()});
  EXPECT_EQ(QXStringUtils::readTextFile("config/a.json"), "{\"packaged\":true}");

  QXStringUtils::writeTextFile("game_config.json", "{\"installed\":true}");
  // Read by absolute path, so the check proves where the file was written and does not depend on
  // the search paths.
  EXPECT_EQ(QXStringUtils::readTextFile((dir_ / "writable" / "game_config.json").string()),
            "{\"installed\":true}");
}

TEST_F(QXStringUtilsFiles, MissingFilesReadEmptyAndFailedWritesAreSilent) {
  EXPECT_EQ(QXStringUtils::readTextFile((dir_ / "missing.txt").string()), "");
  EXPECT_EQ(QXStringUtils::readTextFile("no/such/resource.json"), "");
  EXPECT_EQ(QXStringUtils::readTextFile("../escape.json"), "");
  // A regular file stands where a directory would be needed, so writing a child below it must fail
  // whatever the user's permissions.
  std::string blocked = (dir_ / "a-file").string();
  std::ofstream(blocked) << "x";
  QXStringUtils::writeTextFile(blocked + "/child.txt", "text");
  EXPECT_EQ(QXStringUtils::readTextFile(blocked + "/child.txt"), "");
  // The failed write must not have damaged the file that was in its way.
  EXPECT_EQ(QXStringUtils::readTextFile(blocked), "x");
}

}  // namespace

namespace {

TEST(QXStringUtilsTexture, DecodesAnImageHeldInMemory) {
  auto dir = tessaroam::test::TestEnvironment::makeTempDir("texture");
  // A 3 × 2 picture written as a PNG by the engine itself, then read back as bytes.
  std::vector<std::uint8_t> rgba(3 * 2 * 4, 255);
  engine::Image source;
  ASSERT_TRUE(source.initWithRawData(rgba.data(), 3, 2, false));
  std::string path = (dir / "tiny.png").string();
  ASSERT_TRUE(source.saveToFile(path));
  std::string bytes = QXStringUtils::readTextFile(path);
  ASSERT_FALSE(bytes.empty());

  // Has to exist before toTexture runs, since the new texture is placed in the current pool. The
  // pool releases it at the end of the test, so the test itself does not.
  engine::AutoreleasePool pool;
  engine::Texture2D* texture = QXStringUtils::toTexture(bytes);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPixelsWide(), 3);
  EXPECT_EQ(texture->getPixelsHigh(), 2);
  EXPECT_TRUE(pool.contains(texture));

  EXPECT_EQ(QXStringUtils::toTexture(""), nullptr);
  EXPECT_EQ(QXStringUtils::toTexture("not an image at all"), nullptr);
  // 20 bytes hold the PNG signature and the header chunk only as far as the width, so the start
  // looks right but no picture can be decoded.
  EXPECT_EQ(QXStringUtils::toTexture(bytes.substr(0, 20)), nullptr);
}

}  // namespace
