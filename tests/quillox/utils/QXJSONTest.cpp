/*
 * Checks which texts QXJSON accepts as JSON, how it writes an engine Value as text, and how it
 * copies members of a parsed object into plain variables. The table-driven suites pair a case
 * struct with a PrintTo that labels it, one TEST_P body and a list of cases. The remaining tests
 * work on a rapidjson document, whose allocator goes back into QXJSON along with the value. No
 * state passes from one test to the next, since the member-copy fixture parses its document anew
 * for each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "engine/base/JsonText.h"
#include "quillox/utils/QXJSON.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The text is a plain C string, so it ends at its first zero byte. Inputs that contain a zero
// belong in ByteCase, which carries a length.
struct JsonCase {
  const char* text;
  bool isJson;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failing case would be shown as raw bytes.
void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.text; }

class QXJSONIsJSON : public testing::TestWithParam<JsonCase> {};

TEST_P(QXJSONIsJSON, AcceptsStrictJsonOnly) {
  EXPECT_EQ(QXJSON::isJSON(GetParam().text), GetParam().isJson) << GetParam().text;
}

// The refused texts cover trailing commas, single quotes, comments, a second root value, a cut-off
// literal and NaN. A bare string is accepted, so the root need not be an object or an array.
INSTANTIATE_TEST_SUITE_P(Texts, QXJSONIsJSON,
                         testing::Values(JsonCase{"", false}, JsonCase{"{\"a\":1,}", false},
                                         JsonCase{"{}", true}, JsonCase{"[1,2]", true},
                                         JsonCase{"  {\"a\" : [1, 2.5]}\n", true},
                                         JsonCase{"[1,2,]", false}, JsonCase{"{'a':1}", false},
                                         JsonCase{"{/* note */}", false}, JsonCase{"{} {}", false},
                                         JsonCase{"nul", false}, JsonCase{"\"text\"", true},
                                         JsonCase{"NaN", false}));

// Texts whose bytes matter past a zero byte or at the very start, and nesting at the limit.
struct ByteCase {
  // Also becomes the suffix of the generated test name, so it must be unique within the table and
  // made of letters, digits or underscores.
  std::string name;
  // Built with an explicit length where a zero byte matters: "1\0garbage" has 9 bytes, and without
  // the 9 the string would end after the 1.
  std::string text;
  bool isJson;
};
// Prints the name, not the text, because a text here can run to 400000 bytes.
void PrintTo(const ByteCase& c, std::ostream* os) { *os << c.name; }

class QXJSONWholeText : public testing::TestWithParam<ByteCase> {};

TEST_P(QXJSONWholeText, ReadsEveryByte) {
  EXPECT_EQ(QXJSON::isJSON(GetParam().text), GetParam().isJson);
  // A refused text never leaves the part it did read behind as the document's value.
  if (!GetParam().isJson) {
    // Checked apart from isJSON because "{} {}"-like input has a readable beginning: "1\0garbage"
    // must give null and not the number 1.
    EXPECT_TRUE(QXJSON::parse(GetParam().text).IsNull());
  }
}

// Gives depth opening brackets and as many closing ones, so nested(2) is "[[]]", an array that
// holds an empty array.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

INSTANTIATE_TEST_SUITE_P(
    Bytes, QXJSONWholeText,
    testing::Values(ByteCase{"NumberThenZeroAndGarbage", std::string("1\0garbage", 9), false},
                    ByteCase{"ObjectThenZero", std::string("{}\0", 3), false},
                    ByteCase{"ZeroInsideString", std::string("\"a\0b\"", 5), false},
                    ByteCase{"EscapedZeroInString", "\"a\\u0000b\"", true},
                    ByteCase{"TrailingWhitespace", "[1] \r\n\t", true},
                    ByteCase{"CompleteByteOrderMark", "\xEF\xBB\xBF{}", true},
                    ByteCase{"PartialByteOrderMark", "\xEF\xBB{}", false},
                    ByteCase{"NestedAtTheLimit", nested(engine::MAX_JSON_DEPTH), true},
                    ByteCase{"NestedPastTheLimit", nested(engine::MAX_JSON_DEPTH + 1), false},
                    ByteCase{"BracketsInStringsDoNotNest",
                             "[\"" + std::string(1000, '[') + "\\\"\"]", true},
                    // Deep enough to exhaust the stack of a recursive parser many times over.
                    ByteCase{"TwoHundredThousandOpenings", std::string(200000, '['), false},
                    ByteCase{"TwoHundredThousandBalanced", nested(200000), false}),
    [](const testing::TestParamInfo<ByteCase>& info) { return info.param.name; });

TEST(QXJSON, ParseKeepsTheErrorAndFindsNoMembers) {
  // The comma before the brace makes the text fail after "w":3 was already read, so a parser that
  // kept partial results would show itself below.
  auto document = QXJSON::parse("{\"w\":3,}");
  EXPECT_TRUE(document.HasParseError());
  EXPECT_FALSE(document.IsObject());
  int w = 7;
  // The root is not an object, so the copy finds nothing to do and w keeps its 7.
  QXJSON::parse(document, document.GetAllocator(), {"w"}, std::vector<int*>{&w});
  EXPECT_EQ(w, 7);
}

// The value is held as an engine Value and the expected text as the exact output, with no spaces
// or line breaks.
struct ToJsonCase {
  const char* name;
  Value value;
  const char* json;
};
void PrintTo(const ToJsonCase& c, std::ostream* os) { *os << c.name; }

class QXJSONToJSON : public testing::TestWithParam<ToJsonCase> {};

TEST_P(QXJSONToJSON, WritesCompactly) {
  EXPECT_EQ(QXJSON::toJSON(GetParam().value), GetParam().json);
}

// Types with no JSON form here, a byte and a map with int keys, become null, and inside a list
// they still hold their place. NaN differs: the whole result is an empty string, not "null". The
// unsigned 4000000000 lies above the int maximum of 2147483647 and would come out negative if it
// went through int.
INSTANTIATE_TEST_SUITE_P(
    Values, QXJSONToJSON,
    testing::Values(
        ToJsonCase{"MapOfList", Value(ValueMap{{"a", Value(ValueVector{Value(1), Value(true)})}}),
                   "{\"a\":[1,true]}"},
        ToJsonCase{"Float", Value(0.5f), "0.5"},
        // The float is widened, not rounded back to its short decimal.
        ToJsonCase{"FloatWidened", Value(0.1f), "0.10000000149011612"},
        ToJsonCase{"Double", Value(0.1), "0.1"}, ToJsonCase{"Byte", Value(std::uint8_t{7}), "null"},
        ToJsonCase{"None", Value(), "null"},
        ToJsonCase{"IntKeyMap", Value(engine::ValueMapIntKey{{1, Value(2)}}), "null"},
        ToJsonCase{"NegativeInt", Value(-5), "-5"},
        ToJsonCase{"UnsignedAboveIntRange", Value(4000000000u), "4000000000"},
        ToJsonCase{"False", Value(false), "false"},
        ToJsonCase{"EscapedText", Value("say \"hi\"\n"), "\"say \\\"hi\\\"\\n\""},
        ToJsonCase{"Utf8Text", Value("퍼즐"), "\"퍼즐\""},
        ToJsonCase{"NestedEmpty", Value(ValueVector{Value(ValueVector{}), Value(ValueMap{})}),
                   "[[],{}]"},
        ToJsonCase{"NullInsideList", Value(ValueVector{Value(), Value(std::uint8_t{1})}),
                   "[null,null]"},
        ToJsonCase{"NotANumber", Value(std::numeric_limits<double>::quiet_NaN()), ""}),
    [](const testing::TestParamInfo<ToJsonCase>& info) { return std::string(info.param.name); });

TEST(QXJSON, MapsRoundTripThroughText) {
  ValueMap record{{"puzzle_id", Value("p01")},
                  {"rows", Value(4)},
                  {"scale", Value(1.25)},
                  {"groups", Value(ValueVector{Value(ValueVector{Value(1), Value(2)})})}};
  auto document = QXJSON::parse(QXJSON::toJSON(Value(record)));
  // Fatal on purpose: looking up a member on a value that is not an object trips an assertion
  // inside rapidjson.
  ASSERT_TRUE(document.IsObject());
  EXPECT_EQ(document.MemberCount(), 4u);
  EXPECT_STREQ(document["puzzle_id"].GetString(), "p01");
  EXPECT_EQ(document["rows"].GetInt(), 4);
  // Exact comparison is sound because 1.25 has an exact binary form and loses nothing on its way
  // through text.
  EXPECT_EQ(document["scale"].GetDouble(), 1.25);
  EXPECT_EQ(document["groups"][0][1].GetInt(), 2);
}

TEST(QXJSON, ValuesAreCopiesIntoTheDocument) {
  rapidjson::Document document;
  std::string text = "original";
  rapidjson::Value fromText = QXJSON::value(text, document.GetAllocator());
  Value variant(ValueMap{{"k", Value(text)}});
  rapidjson::Value fromVariant = QXJSON::value(variant, document.GetAllocator());
  // The new text has the same eight characters as "original", so it fits the same buffer. A value
  // that merely pointed at the string would now read "changed!".
  text.assign("changed!");
  // Drops the map that held the nested text, so fromVariant must have its own copy to pass the
  // check below.
  variant = Value();
  EXPECT_STREQ(fromText.GetString(), "original");
  EXPECT_STREQ(fromVariant["k"].GetString(), "original");
  // Text with a zero byte keeps its length.
  rapidjson::Value binary = QXJSON::value(std::string("a\0b", 3), document.GetAllocator());
  EXPECT_EQ(binary.GetStringLength(), 3u);
}

// GoogleTest builds a new fixture object for each test, so the document is parsed afresh and
// changes to it cannot reach another test.
class QXJSONMemberCopy : public testing::Test {
 protected:
  // Each member serves a conversion rule: scale is a whole number read as float, big exceeds the
  // int range, text is a string that looks like a number, and title holds a multi-byte character.
  rapidjson::Document document = QXJSON::parse(
      R"({"w":3,"scale":2,"ratio":0.25,"name":"p01","title":"봄","big":3000000000,"text":"7"})");
};

TEST_F(QXJSONMemberCopy, SetsOnlyTheTargetsOfPresentMembers) {
  int w = -1, h = -1;
  // Names and targets are matched by position, so both lists must keep the same order. The
  // document has no h, and its target keeps -1.
  QXJSON::parse(document, document.GetAllocator(), {"w", "h"}, std::vector<int*>{&w, &h});
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, -1);
}

TEST_F(QXJSONMemberCopy, ConvertsNumbersToFloatAndCopiesText) {
  float scale = 0.f, ratio = 0.f, missing = 9.f;
  QXJSON::parse(document, document.GetAllocator(), {"scale", "ratio", "missing"},
                std::vector<float*>{&scale, &ratio, &missing});
  // The JSON holds the integer 2, which still fills a float target.
  EXPECT_EQ(scale, 2.f);
  EXPECT_EQ(ratio, 0.25f);
  EXPECT_EQ(missing, 9.f);
  std::string name = "default", title, absent = "kept";
  QXJSON::parse(document, document.GetAllocator(), {"name", "title", "absent"},
                std::vector<std::string*>{&name, &title, &absent});
  EXPECT_EQ(name, "p01");
  EXPECT_EQ(title, "봄");
  EXPECT_EQ(absent, "kept");
}

TEST_F(QXJSONMemberCopy, MembersOfAnotherTypeLeaveTheTargetAlone) {
  int fromText = 1, fromBig = 2, fromRatio = 3;
  // No conversion is attempted: "7" is not parsed, 3000000000 does not wrap, and 0.25 is not cut
  // to 0.
  QXJSON::parse(document, document.GetAllocator(), {"text", "big", "ratio"},
                std::vector<int*>{&fromText, &fromBig, &fromRatio});
  EXPECT_EQ(fromText, 1);
  EXPECT_EQ(fromBig, 2);
  EXPECT_EQ(fromRatio, 3);
  std::string fromNumber = "kept";
  QXJSON::parse(document, document.GetAllocator(), {"w"}, std::vector<std::string*>{&fromNumber});
  EXPECT_EQ(fromNumber, "kept");
}

TEST_F(QXJSONMemberCopy, WorksOnNestedObjectsAndIgnoresNonObjects) {
  auto nested = QXJSON::parse(R"([{"rows":4},5])");
  int rows = 0;
  QXJSON::parse(nested[0], nested.GetAllocator(), {"rows"}, std::vector<int*>{&rows});
  EXPECT_EQ(rows, 4);
  int untouched = 8;
  // Element 1 is the number 5, and the next call passes the array itself. Neither is an object, so
  // the target stays at 8.
  QXJSON::parse(nested[1], nested.GetAllocator(), {"rows"}, std::vector<int*>{&untouched});
  QXJSON::parse(nested, nested.GetAllocator(), {"rows"}, std::vector<int*>{&untouched});
  EXPECT_EQ(untouched, 8);
}

}  // namespace
