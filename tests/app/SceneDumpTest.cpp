/*
 * Checks the JSON that SceneDump makes of a scene: a flat list of nodes in draw order, tied back
 * into a tree by parent ids. The tests build small scenes on a view, turn them into text with
 * toJSON() and parse that again, so they see what a reader of the dump sees. Scenes are passed in
 * directly, without a frame being stepped, and RefPtrs hold them meanwhile. Later tests add the
 * optional inputs, an overlay and the frame's render counts, and look at the file that write()
 * leaves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SceneDump.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/platform/GLView.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "quillox/utils/QXJSON.h"
#include "tests/app/AppFixture.h"

namespace tessaroam {
namespace {

// A node with facts of its own, as later screens add them.
class FactNode : public engine::Node {
 public:
  static FactNode* create() { return engine::createRef<FactNode>(); }
  // The base class adds its facts first; the keys set here come on top and would win over a base
  // key of the same name.
  void addDumpInfo(engine::ValueMap& info) const override {
    Node::addDumpInfo(info);
    info["cell"] = engine::Value(engine::ValueVector{engine::Value(2), engine::Value(3)});
    info["number"] = engine::Value(7);
  }
  std::string getDumpText() const override { return "seven"; }
};

class SceneDumpTest : public test::AppTest {};

// A node's id is also its index in the list, which the first test checks. The index must be in
// range, so callers assert the size of the list before using this.
const rapidjson::Value& node(const rapidjson::Document& dump, int id) {
  return dump["nodes"][static_cast<rapidjson::SizeType>(id)];
}

// Gives left, top, width and height, in that order, so a whole box can be compared in one
// expectation.
std::vector<float> box(const rapidjson::Value& entry) {
  std::vector<float> out;
  for (const auto& v : entry["box"].GetArray()) out.push_back(v.GetFloat());
  return out;
}

TEST_F(SceneDumpTest, ListsNodesInDrawOrderWithParentsBoxesAndFacts) {
  // The window is twice the design: boxes come out in window pixels, y down.
  engine::GLView* view = makeView(1440.f, 2560.f);
  view->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::EXACT_FIT);
  engine::RefPtr<engine::Scene> scene = engine::Scene::create();
  scene->setName("Test");
  engine::Node* panel = engine::Node::create();
  panel->setContentSize({200.f, 100.f});
  panel->setAnchorPoint({0.5f, 0.5f});
  panel->setPosition(360.f, 640.f);
  panel->setName("panel");
  panel->setTag(5);
  scene->addChild(panel);
  engine::Node* behind = engine::Node::create();
  behind->setContentSize({10.f, 10.f});
  panel->addChild(behind, -1);
  FactNode* facts = FactNode::create();
  facts->setContentSize({50.f, 20.f});
  facts->setScale(2.f);
  facts->setPosition(0.f, 0.f);
  panel->addChild(facts, 1);
  engine::Node* hidden = engine::Node::create();
  hidden->setVisible(false);
  // Added after the z 1 child but drawn before it, so the expected order cannot come from the
  // order of adding.
  panel->addChild(hidden, 0);
  engine::Node* insideHidden = engine::Node::create();
  hidden->addChild(insideHidden);

  rapidjson::Document dump = QXJSON::parse(SceneDump::toJSON(12, scene.get(), *view));
  ASSERT_TRUE(dump.IsObject());
  EXPECT_EQ(dump["frame"].GetInt(), 12);
  EXPECT_STREQ(dump["scene"].GetString(), "Test");
  EXPECT_FALSE(dump["transition"].GetBool());
  EXPECT_EQ(dump["window"][0].GetFloat(), 1440.f);
  EXPECT_EQ(dump["window"][1].GetFloat(), 2560.f);
  // Stops the test on a wrong count, since the loop below would otherwise index past the end.
  // Hidden nodes are included in the six.
  ASSERT_EQ(dump["nodes"].Size(), 6u);

  // Draw order: scene, then the panel's negative child before the panel, then z 0, then z 1.
  const char* types[] = {"Scene", "Node", "Node", "Node", "Node", "FactNode"};
  // A parent can have a higher id than its child: the child at z -1 is drawn first and gets id 1,
  // while the panel it belongs to gets id 2. A reader has to load the whole list before linking
  // nodes to parents.
  const int parents[] = {-1, 2, 0, 2, 3, 2};
  for (int id = 0; id < 6; ++id) {
    EXPECT_EQ(node(dump, id)["id"].GetInt(), id);
    EXPECT_STREQ(node(dump, id)["type"].GetString(), types[id]) << id;
    EXPECT_EQ(node(dump, id)["parent"].GetInt(), parents[id]) << id;
  }
  EXPECT_STREQ(node(dump, 2)["name"].GetString(), "panel");
  EXPECT_EQ(node(dump, 2)["tag"].GetInt(), 5);
  // Panel: design (260, 590)-(460, 690) → window (520, 1180) size (400, 200).
  EXPECT_EQ(box(node(dump, 2)), (std::vector<float>{520.f, 1180.f, 400.f, 200.f}));
  // The scaled child: 100 × 40 design points up from the panel's corner (260, 590): window
  // rows 1300 (2560 − 630 × 2) to 1380.
  EXPECT_EQ(box(node(dump, 5)), (std::vector<float>{520.f, 1300.f, 200.f, 80.f}));
  EXPECT_STREQ(node(dump, 5)["text"].GetString(), "seven");
  EXPECT_EQ(node(dump, 5)["info"]["number"].GetInt(), 7);
  EXPECT_EQ(node(dump, 5)["info"]["cell"][1].GetInt(), 3);
  EXPECT_TRUE(node(dump, 2)["visible"].GetBool());
  EXPECT_FALSE(node(dump, 3)["visible"].GetBool());
  EXPECT_FALSE(node(dump, 4)["visible"].GetBool()) << "a hidden ancestor hides the node";
  // A node without a picture still carries the field, as an empty string, so readers need no check
  // for a missing member.
  EXPECT_STREQ(node(dump, 2)["texture"].GetString(), "");
}

TEST_F(SceneDumpTest, ReportsCaptionsAndWidgetStateAndTheIncomingSceneOfATransition) {
  engine::GLView* view = makeView(720.f, 1280.f);
  view->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::EXACT_FIT);
  engine::RefPtr<engine::Scene> scene = engine::Scene::create();
  engine::ui::Button* button = engine::ui::Button::create();
  button->setTitleText("Play");
  button->setEnabled(false);
  scene->addChild(button);
  scene->addChild(engine::Label::createWithSystemFont("hello", "", 20));
  engine::RefPtr<engine::TransitionScene> transition =
      engine::TransitionScene::create(0.3f, scene.get());

  rapidjson::Document dump = QXJSON::parse(SceneDump::toJSON(0, transition.get(), *view));
  EXPECT_TRUE(dump["transition"].GetBool());
  // The scene was given no name, yet the field is not left empty.
  EXPECT_STREQ(dump["scene"].GetString(), "Scene");
  bool sawButton = false, sawLabel = false;
  // Entries are searched by type and text instead of by id, so the test does not depend on how
  // many nodes a button or a transition brings along.
  for (const auto& entry : dump["nodes"].GetArray()) {
    const std::string type = entry["type"].GetString();
    if (type == "Button") {
      sawButton = true;
      EXPECT_STREQ(entry["text"].GetString(), "Play");
      EXPECT_FALSE(entry["info"]["enabled"].GetBool());
    }
    if (type == "Label" && std::string(entry["text"].GetString()) == "hello") sawLabel = true;
  }
  EXPECT_TRUE(sawButton);
  EXPECT_TRUE(sawLabel);
}

TEST_F(SceneDumpTest, PutsTheDirectorsOverlayLastUnderARootOfItsOwn) {
  engine::GLView* view = makeView();
  engine::RefPtr<engine::Scene> scene = engine::Scene::create();
  scene->addChild(engine::Node::create());
  engine::RefPtr<engine::Node> overlay = engine::Node::create();
  overlay->addChild(engine::Label::createWithSystemFont("Close", "", 20));
  rapidjson::Document dump = QXJSON::parse(SceneDump::toJSON(1, scene.get(), *view, overlay.get()));
  // Scene 0 and its child 1 come first, then overlay 2 and its label 3: ids run on across both
  // trees, and a parent of -1 marks the start of each.
  ASSERT_EQ(dump["nodes"].Size(), 4u);
  EXPECT_EQ(node(dump, 2)["parent"].GetInt(), -1);
  EXPECT_EQ(node(dump, 3)["parent"].GetInt(), 2);
  EXPECT_STREQ(node(dump, 3)["text"].GetString(), "Close");
}

TEST_F(SceneDumpTest, WritesTheFileWholeOrNotAtAll) {
  engine::GLView* view = makeView();
  engine::RefPtr<engine::Scene> scene = engine::Scene::create();
  const std::string path = (dir_ / "dump.json").string();
  ASSERT_TRUE(SceneDump::write(path, 3, scene.get(), *view));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // Compares with a second dump of the same frame and scene, so toJSON() has to give the same text
  // for the same input.
  EXPECT_EQ(text.str(), SceneDump::toJSON(3, scene.get(), *view));
  EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
  // The folder is missing, and write() has to report that by its result.
  EXPECT_FALSE(SceneDump::write((dir_ / "missing" / "dump.json").string(), 3, scene.get(), *view));
}

// A session reads what the frame cost from the dump: the renderer's counts of the frame drawn.
TEST_F(SceneDumpTest, CarriesTheFramesDrawCallsAndFillWhenGivenThem) {
  engine::GLView* view = makeView(720.f, 1280.f);
  engine::RefPtr<engine::Scene> scene = engine::Scene::create();
  const rapidjson::Document without = QXJSON::parse(SceneDump::toJSON(1, scene.get(), *view));
  EXPECT_FALSE(without.HasMember("render"));

  engine::FrameStats stats;
  stats.drawCalls = 9;
  // 2.5 screens of 720 × 1280, or 2,304,000 pixels, which divided by the 921,600 of the frame
  // gives back 2.5.
  stats.filledPixels = 2.5 * 720.0 * 1280.0;
  stats.framePixels = 720.0 * 1280.0;
  stats.textureBytes = 11'815'700;
  const rapidjson::Document dump =
      QXJSON::parse(SceneDump::toJSON(1, scene.get(), *view, nullptr, &stats));
  ASSERT_TRUE(dump.HasMember("render"));
  EXPECT_EQ(dump["render"]["drawCalls"].GetInt(), 9);
  EXPECT_DOUBLE_EQ(dump["render"]["filledScreens"].GetDouble(), 2.5);
  // Megabytes are millions of bytes, rounded to two places: 11,815,700 becomes 11.8157, then
  // 11.82. Dividing by 1024 × 1024 would give 11.27.
  EXPECT_DOUBLE_EQ(dump["render"]["textureMB"].GetDouble(), 11.82);
}

}  // namespace
}  // namespace tessaroam
