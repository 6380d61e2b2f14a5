/*
 * Feeds JSON text to SkeletonJson::parse and checks either the SkeletonData that comes out or the
 * refusal. The first two tests follow one result from bones to slots, skin and animations, looking
 * for names turned into indices, the applied scale and the defaults of left-out values. A
 * parameterized suite then runs a table of documents that parse must turn down with a null result
 * and a message. The last two tests mark the borders of that strictness: an infinite scale is
 * refused, unknown members are skipped.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/skeleton/SkeletonJson.h"

namespace engine {
namespace {

// Mixes given and left-out values: "root" has only a name, slot "empty" has no attachment or
// color, and "still" has no content. Skins nest by slot name and then attachment name, which is
// how the "img" of slot "body" is found.
constexpr const char* kMinimal = R"({
  "bones": [ { "name": "root" },
             { "name": "arm", "parent": "root", "x": 10, "y": -4, "rotation": 30,
               "scaleX": 2, "length": 12 } ],
  "slots": [ { "name": "body", "bone": "arm", "attachment": "img", "color": [255, 0, 51, 102] },
             { "name": "empty", "bone": "root" } ],
  "skins": { "default": { "body": { "img": { "region": "pic", "x": 1, "y": 2, "width": 8,
                                             "height": 6 } } } },
  "events": [ "hit" ],
  "animations": {
    "run": { "bones": { "arm": { "translate": [ { "time": 0.25, "x": 4, "y": 2 } ],
                                 "rotate": [ { "time": 0, "angle": 10, "curve": "stepped" },
                                             { "time": 2, "angle": 0 } ] } },
             "events": [ { "time": 1, "name": "hit", "int": 3, "string": "s" } ] },
    "held": { "duration": 5 },
    "still": {}
  }
})";

// Parses at scale 0.5 because at scale 1 a forgotten or an extra multiplication would give the
// same numbers and pass unnoticed.
TEST(SkeletonJson, ReadsSetupPoseWithDefaultsAndScale) {
  std::string error;
  auto data = SkeletonJson::parse(kMinimal, 0.5f, &error);
  ASSERT_TRUE(data) << error;
  ASSERT_EQ(data->bones.size(), 2u);
  const BoneData& root = data->bones[0];
  // -1 means no parent, since 0 is a valid bone index.
  EXPECT_EQ(root.parent, -1);
  EXPECT_FLOAT_EQ(root.scaleX, 1.f);
  EXPECT_FLOAT_EQ(root.scaleY, 1.f);
  const BoneData& arm = data->bones[1];
  EXPECT_EQ(arm.parent, 0);
  // Positions and lengths scale; angles and scale factors do not.
  EXPECT_FLOAT_EQ(arm.x, 5.f);
  EXPECT_FLOAT_EQ(arm.y, -2.f);
  EXPECT_FLOAT_EQ(arm.length, 6.f);
  EXPECT_FLOAT_EQ(arm.rotation, 30.f);
  EXPECT_FLOAT_EQ(arm.scaleX, 2.f);

  ASSERT_EQ(data->slots.size(), 2u);
  EXPECT_EQ(data->slots[0].bone, 1);
  EXPECT_EQ(data->slots[0].attachment, "img");
  // Color bytes are divided by 255: 0 gives 0, 51 gives 0.2 and 102 gives 0.4.
  EXPECT_FLOAT_EQ(data->slots[0].color.g, 0.f);
  EXPECT_FLOAT_EQ(data->slots[0].color.b, 0.2f);
  EXPECT_FLOAT_EQ(data->slots[0].color.a, 0.4f);
  EXPECT_TRUE(data->slots[1].attachment.empty());
  EXPECT_EQ(data->slots[1].color, Color4F::WHITE);

  // The lookup takes the slot's index and the attachment's name together; slot 0 is "body".
  const RegionAttachment* img = data->getDefaultSkin()->find(0, "img");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->region, "pic");
  // Offset and size both scale, or the picture would no longer fit its bone: x 1 becomes 0.5,
  // width 8 becomes 4.
  EXPECT_FLOAT_EQ(img->x, 0.5f);
  EXPECT_FLOAT_EQ(img->width, 4.f);
  EXPECT_FLOAT_EQ(img->height, 3.f);

  const Animation* run = data->findAnimation("run");
  ASSERT_NE(run, nullptr);
  EXPECT_FLOAT_EQ(run->duration, 2.f);  // the last key of any timeline
  ASSERT_EQ(run->boneTimelines.size(), 2u);
  // The arm's two channels become separate timelines. The indices used here rely on translate
  // coming before rotate, which is also their order in the JSON.
  const BoneTimeline& translate = run->boneTimelines[0];
  EXPECT_EQ(translate.kind, BoneTimeline::Kind::Translate);
  EXPECT_FLOAT_EQ(translate.keys[0].a, 2.f);  // translate keys scale too
  EXPECT_EQ(run->boneTimelines[1].keys[0].curve.kind, Curve::Kind::Stepped);
  ASSERT_EQ(run->events.size(), 1u);
  EXPECT_EQ(run->events[0].intValue, 3);
  EXPECT_EQ(run->events[0].stringValue, "s");
  // "held" has no keys, so its length comes from "duration" alone; "still" has neither and lasts
  // 0.
  EXPECT_FLOAT_EQ(data->findAnimation("held")->duration, 5.f);
  EXPECT_FLOAT_EQ(data->findAnimation("still")->duration, 0.f);
  EXPECT_EQ(data->findAnimation("missing"), nullptr);
}

TEST(SkeletonJson, ReadsBezierCurves) {
  auto data = SkeletonJson::parse(R"({"bones":[{"name":"b"}],"animations":{"a":{"bones":{"b":{
      "scale":[{"time":0,"x":1,"curve":[0.25,-0.5,0.75,1.5]},{"time":1}]}}}}})",
                                  1.f);
  ASSERT_TRUE(data);
  // A scale key keeps x in a and y in b. Key 0 gives only x and key 1 gives neither, which the
  // last two checks rely on.
  const BoneKey& key = data->animations[0].boneTimelines[0].keys[0];
  EXPECT_EQ(key.curve.kind, Curve::Kind::Bezier);
  // The four curve numbers are x1, y1, x2, y2. The y values may leave the range 0 to 1, as here,
  // while the table below has a curve refused for an x of 1.5.
  EXPECT_FLOAT_EQ(key.curve.cy1, -0.5f);
  EXPECT_FLOAT_EQ(key.curve.cy2, 1.5f);
  // Missing scale values default to 1, not 0.
  EXPECT_FLOAT_EQ(key.b, 1.f);
  EXPECT_FLOAT_EQ(data->animations[0].boneTimelines[0].keys[1].a, 1.f);
}

// One refused document. The label also becomes the test's name, so it must be unique and hold only
// letters, digits and underscores, as GoogleTest demands.
struct BrokenCase {
  const char* label;
  const char* json;
};
// GoogleTest finds this overload through the namespace of BrokenCase, so the two must stay
// together. Without it a failure would print the struct's raw bytes instead of the label.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.label; }

class SkeletonJsonRejects : public testing::TestWithParam<BrokenCase> {};

TEST_P(SkeletonJsonRejects, TheWholeFile) {
  std::string error;
  EXPECT_EQ(SkeletonJson::parse(GetParam().json, 1.f, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

// Adjacent literals join, so R"({)" BONE R"(,"slots":{}})" becomes
// {"bones":[{"name":"b"}],"slots":{}}. With a valid bone present, the bones cannot be the reason
// for the refusal.
#define BONE R"("bones":[{"name":"b"}])"
#define SLOT R"("slots":[{"name":"s","bone":"b"}])"

INSTANTIATE_TEST_SUITE_P(
    SkeletonJson, SkeletonJsonRejects,
    testing::Values(
        BrokenCase{"Empty", ""}, BrokenCase{"NotJson", "{\"bones\": ["},
        BrokenCase{"TrailingComma", R"({"bones":[{"name":"b"},]})"},
        BrokenCase{"NotAnObject", "[1, 2]"}, BrokenCase{"NoBones", R"({"slots":[]})"},
        BrokenCase{"EmptyBones", R"({"bones":[]})"},
        BrokenCase{"BonesNotArray", R"({"bones":{"name":"b"}})"},
        BrokenCase{"WrongVersion", R"({"version":2,)" BONE "}"},
        BrokenCase{"BoneNotObject", R"({"bones":["b"]})"},
        BrokenCase{"BoneWithoutName", R"({"bones":[{"x":1}]})"},
        BrokenCase{"BoneNameEmpty", R"({"bones":[{"name":""}]})"},
        BrokenCase{"BoneNameNumber", R"({"bones":[{"name":3}]})"},
        BrokenCase{"DuplicateBone", R"({"bones":[{"name":"b"},{"name":"b"}]})"},
        BrokenCase{"ParentUnknown", R"({"bones":[{"name":"b","parent":"x"}]})"},
        BrokenCase{"ParentListedLater", R"({"bones":[{"name":"a","parent":"b"},{"name":"b"}]})"},
        BrokenCase{"ParentNotString", R"({"bones":[{"name":"b","parent":0}]})"},
        BrokenCase{"BoneXString", R"({"bones":[{"name":"b","x":"1"}]})"},
        BrokenCase{"BoneRotationNull", R"({"bones":[{"name":"b","rotation":null}]})"},
        BrokenCase{"NegativeLength", R"({"bones":[{"name":"b","length":-1}]})"},
        BrokenCase{"HugeNumber", R"({"bones":[{"name":"b","x":1e300}]})"},
        BrokenCase{"SlotsNotArray", R"({)" BONE R"(,"slots":{}})"},
        BrokenCase{"SlotWithoutBone", R"({)" BONE R"(,"slots":[{"name":"s"}]})"},
        BrokenCase{"SlotBoneUnknown", R"({)" BONE R"(,"slots":[{"name":"s","bone":"x"}]})"},
        BrokenCase{"DuplicateSlot",
                   R"({)" BONE R"(,"slots":[{"name":"s","bone":"b"},{"name":"s","bone":"b"}]})"},
        BrokenCase{"SlotAttachmentNotInSkin",
                   R"({)" BONE R"(,"slots":[{"name":"s","bone":"b","attachment":"a"}]})"},
        BrokenCase{"ColorTooShort",
                   R"({)" BONE R"(,"slots":[{"name":"s","bone":"b","color":[1,2,3]}]})"},
        BrokenCase{"ColorOutOfRange",
                   R"({)" BONE R"(,"slots":[{"name":"s","bone":"b","color":[1,2,3,256]}]})"},
        BrokenCase{"ColorString",
                   R"({)" BONE R"(,"slots":[{"name":"s","bone":"b","color":"ffffffff"}]})"},
        BrokenCase{"SkinsNotObject", R"({)" BONE "," SLOT R"(,"skins":[]})"},
        BrokenCase{"SkinSlotUnknown",
                   R"({)" BONE "," SLOT
                   R"(,"skins":{"default":{"x":{"a":{"width":1,"height":1}}}}})"},
        BrokenCase{"AttachmentWithoutSize",
                   R"({)" BONE "," SLOT R"(,"skins":{"default":{"s":{"a":{"width":1}}}}})"},
        BrokenCase{"AttachmentZeroWidth",
                   R"({)" BONE "," SLOT
                   R"(,"skins":{"default":{"s":{"a":{"width":0,"height":1}}}}})"},
        BrokenCase{"AttachmentOtherType",
                   R"({)" BONE "," SLOT
                   R"(,"skins":{"default":{"s":{"a":{"type":"mesh","width":1,"height":1}}}}})"},
        BrokenCase{"AttachmentNotObject",
                   R"({)" BONE "," SLOT R"(,"skins":{"default":{"s":{"a":[1,1]}}}})"},
        BrokenCase{"DuplicateSkin",
                   R"({)" BONE "," SLOT R"(,"skins":{"default":{},"default":{}}})"},
        BrokenCase{"EventsNotNames", R"({)" BONE R"(,"events":[1]})"},
        BrokenCase{"DuplicateEvent", R"({)" BONE R"(,"events":["e","e"]})"},
        BrokenCase{"AnimationsArray", R"({)" BONE R"(,"animations":[]})"},
        BrokenCase{"AnimationNotObject", R"({)" BONE R"(,"animations":{"a":1}})"},
        BrokenCase{"TimelineBoneUnknown",
                   R"({)" BONE R"(,"animations":{"a":{"bones":{"x":{"rotate":[{"time":0}]}}}}})"},
        BrokenCase{"TimelineEmpty",
                   R"({)" BONE R"(,"animations":{"a":{"bones":{"b":{"rotate":[]}}}}})"},
        BrokenCase{"KeyWithoutTime",
                   R"({)" BONE R"(,"animations":{"a":{"bones":{"b":{"rotate":[{"angle":1}]}}}}})"},
        BrokenCase{"KeyNegativeTime",
                   R"({)" BONE R"(,"animations":{"a":{"bones":{"b":{"rotate":[{"time":-1}]}}}}})"},
        BrokenCase{
            "KeysOutOfOrder",
            R"({)" BONE
            R"(,"animations":{"a":{"bones":{"b":{"translate":[{"time":1},{"time":0.5}]}}}}})"},
        BrokenCase{"KeyAngleString",
                   R"({)" BONE
                   R"(,"animations":{"a":{"bones":{"b":{"rotate":[{"time":0,"angle":"9"}]}}}}})"},
        BrokenCase{
            "CurveUnknown",
            R"({)" BONE
            R"(,"animations":{"a":{"bones":{"b":{"rotate":[{"time":0,"curve":"ease"}]}}}}})"},
        BrokenCase{
            "CurveThreeNumbers",
            R"({)" BONE
            R"(,"animations":{"a":{"bones":{"b":{"rotate":[{"time":0,"curve":[0,0,1]}]}}}}})"},
        BrokenCase{
            "CurveControlXOutside",
            R"({)" BONE
            R"(,"animations":{"a":{"bones":{"b":{"rotate":[{"time":0,"curve":[1.5,0,1,1]}]}}}}})"},
        BrokenCase{
            "SlotTimelineUnknownSlot",
            R"({)" BONE
            R"(,"animations":{"a":{"slots":{"s":{"color":[{"time":0,"color":[0,0,0,0]}]}}}}})"},
        BrokenCase{"ColorKeyWithoutColor",
                   R"({)" BONE "," SLOT
                   R"(,"animations":{"a":{"slots":{"s":{"color":[{"time":0}]}}}}})"},
        BrokenCase{"AttachmentKeyWithoutName",
                   R"({)" BONE "," SLOT
                   R"(,"animations":{"a":{"slots":{"s":{"attachment":[{"time":0}]}}}}})"},
        BrokenCase{
            "AttachmentKeyUnknownName",
            R"({)" BONE "," SLOT
            R"(,"animations":{"a":{"slots":{"s":{"attachment":[{"time":0,"name":"zz"}]}}}}})"},
        BrokenCase{"EventKeyUnknown",
                   R"({)" BONE R"(,"animations":{"a":{"events":[{"time":0,"name":"e"}]}}})"},
        BrokenCase{
            "EventIntNotInteger",
            R"({)" BONE
            R"(,"events":["e"],"animations":{"a":{"events":[{"time":0,"name":"e","int":1.5}]}}})"},
        BrokenCase{"NegativeDuration", R"({)" BONE R"(,"animations":{"a":{"duration":-1}}})"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.label); });

#undef BONE
#undef SLOT

// Multiplying by infinity would give infinite positions, and NaN for coordinates of 0, so the
// scale is checked as well as the text.
TEST(SkeletonJson, RejectsNonFiniteScale) {
  EXPECT_EQ(
      SkeletonJson::parse(R"({"bones":[{"name":"b"}]})", std::numeric_limits<float>::infinity()),
      nullptr);
  // The same text loads at scale 1, which shows that the scale alone caused the refusal above.
  EXPECT_NE(SkeletonJson::parse(R"({"bones":[{"name":"b"}]})", 1.f), nullptr);
}

// Unknown members appear at three levels: document, bone and animation. The price of this
// tolerance is that a misspelt optional member is passed over without an error.
TEST(SkeletonJson, IgnoresUnknownMembers) {
  auto data = SkeletonJson::parse(
      R"({"comment":"x","bones":[{"name":"b","colour":"red"}],"animations":{"a":{"note":1}}})",
      1.f);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->bones.size(), 1u);
  EXPECT_NE(data->findAnimation("a"), nullptr);
}

}  // namespace
}  // namespace engine
