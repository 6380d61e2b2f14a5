/*
 * Builds the credits screen from a JSON file and fades it in. init calls initCredit, which places
 * cover and title, loads the members, shuffles them, cuts the list to the rows there are, then
 * adds a character and two labels for each. One random generator serves both the order and the
 * start moments of the animations, so a fixed seed with the same file repeats both. The closing
 * tap is wired up after the fade, in onEnterActionFinished.
 */
#include "popup/CreditPopup.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <random>

#include "app/GameConstants.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Logger.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/FileSystem.h"
#include "engine/ui/Widget.h"
#include "popup/PopupResources.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/ui/QXNodeUtils.h"
#include "quillox/ui/QXSpineHelper.h"

namespace {

// Held inside a function so that it exists by the first call, whatever the order in which statics
// are set up. setSeedSource assigns through the returned reference.
std::function<std::uint32_t()>& seedSource() {
  static std::function<std::uint32_t()> source;
  return source;
}

std::uint32_t nextSeed() {
  if (seedSource()) return seedSource()();
  std::random_device device;
  return device();
}

// Rows of the layout, from the top: the picture's centre, the role's and the name's, as offsets
// from the window's centre.
constexpr std::array<float, CreditPopup::MAX_MEMBERS> PICTURE_Y{237.f, 65.f, -106.f, -278.f,
                                                                -449.f};
constexpr std::array<float, CreditPopup::MAX_MEMBERS> ROLE_Y{262.f, 90.f, -80.f, -252.f, -423.f};
constexpr std::array<float, CreditPopup::MAX_MEMBERS> NAME_Y{209.f, 37.f, -133.f, -305.f, -476.f};
constexpr engine::Color4B ROLE_COLOR{255, 211, 0, 255};

// The anchor is the middle of the left edge, so a caller's x is where the text box starts and y is
// the centre of its row. Text too long for the box is shrunk to fit.
engine::Label* createMemberLabel(const std::string& text, const engine::Color4B& color) {
  engine::Label* label =
      PopupResources::createLabel(text, FONT_COMMODORE, CreditPopup::LABEL_FONT_SIZE);
  label->setDimensions(CreditPopup::LABEL_WIDTH, CreditPopup::LABEL_HEIGHT);
  label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
  label->setTextColor(color);
  label->enableOutline(engine::Color4B{0, 0, 0, 255}, 4);
  label->setOverflow(engine::Label::Overflow::SHRINK);
  label->setAnchorPoint(engine::Vec2{0.f, 0.5f});
  return label;
}

// The member's character at work: the skeleton named after the picture ("x.png" → "x.json"),
// its idle started at a random moment so that the five do not move in step. A member without a
// picture, or whose skeleton is missing, gets an empty node, and the loader says which file.
engine::Node* createCharacter(const std::string& image, std::mt19937& random) {
  // The last dot counts: "a.b.png" becomes "a.b.json". A name without a dot has no extension to
  // swap.
  const std::size_t dot = image.rfind('.');
  if (image.empty() || dot == std::string::npos) return engine::Node::create();
  const std::string skeleton = DIR_IMAGES_MAIN + image.substr(0, dot) + ".json";
  std::uniform_real_distribution<float> moment(0.f, CreditPopup::IDLE_LOOP_SECONDS);
  engine::SkeletonAnimation* character =
      QXSpineHelper::loopAnimation(skeleton, CreditPopup::IDLE_ANIMATION, moment(random));
  if (!character) return engine::Node::create();
  return character;
}

}  // namespace

CreditPopup* CreditPopup::create() { return engine::createRef<CreditPopup>(); }

void CreditPopup::setSeedSource(std::function<std::uint32_t()> source) {
  seedSource() = std::move(source);
}

std::vector<CreditPopup::Member> CreditPopup::loadMembers() {
  std::vector<Member> members;
  if (!PopupResources::checkFile(CREDITS_FILE, "content file")) return members;
  const std::string text = engine::FileSystem::getInstance()->getStringFromFile(CREDITS_FILE);
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  // The order matters: a key may be looked up on an object alone, and operator[] needs a member
  // that exists, so each test guards the next. A file whose top level is an array is refused here.
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("members") ||
      !doc["members"].IsArray()) {
    engine::Logger::error("popup", std::string("unreadable content file ") + CREDITS_FILE);
    return members;
  }
  // A missing or non-string value reads as an empty string, and so does each key of an entry that
  // is not an object; such an entry still counts as a member.
  auto text_of = [](const rapidjson::Value& member, const char* key) -> std::string {
    if (!member.IsObject() || !member.HasMember(key) || !member[key].IsString()) return {};
    return member[key].GetString();
  };
  for (const auto& member : doc["members"].GetArray()) {
    Member m{text_of(member, "image"), text_of(member, "name"), text_of(member, "role")};
    // A picture path stays inside the pictures' folder.
    if (m.image.find('/') != std::string::npos) m.image.clear();
    // The member is kept even then: an image of "a/b.png" costs the picture, but name and role
    // still get their row.
    members.push_back(std::move(m));
  }
  return members;
}

bool CreditPopup::init() {
  if (!BasePopup::init()) return false;
  initCredit();
  return true;
}

void CreditPopup::initCredit() {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const engine::Vec2 centre{win.width / 2.f, win.height / 2.f};

  engine::Sprite* cover = PopupResources::createSprite(DIR_IMAGES_COMMON + "common_bg_cover.png");
  cover->setPosition(centre);
  const engine::Size coverSize = cover->getContentSize();
  // An image without a size would divide by zero. The axes scale separately: a 100 by 200 cover in
  // a 300 by 400 window gets 3 and 2.
  if (coverSize.width > 0.f && coverSize.height > 0.f)
    cover->setScale(win.width / coverSize.width, win.height / coverSize.height);
  addChild(cover, 0);

  engine::Node* content = getContentView();
  // Title, characters and labels are added to the content view and so move up 60 with it; the
  // cover is a child of the popup itself and does not.
  content->setPosition(content->getPosition() + engine::Vec2{0.f, 60.f});

  engine::Sprite* title = PopupResources::createSprite(DIR_IMAGES_MAIN + "main_title_vextrel.png");
  title->setPosition(engine::Vec2{win.width / 2.f, win.height - 211.f});
  content->addChild(title);

  std::mt19937 random(nextSeed());
  shown_ = loadMembers();
  std::shuffle(shown_.begin(), shown_.end(), random);
  // Cutting after the shuffle gives members beyond the fifth in the file a chance to appear. It
  // also keeps i within the row tables, which the loop below indexes unchecked.
  if (shown_.size() > MAX_MEMBERS) shown_.resize(MAX_MEMBERS);

  // The left edge of both labels: in a window 720 wide, 360 + 18 - 177.5 = 200.5, and the box then
  // reaches to 685.5.
  const float labelX = win.width / 2.f + 18.f - 177.5f;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const Member& member = shown_[i];
    engine::Node* picture = createCharacter(member.image, random);
    picture->setPosition(centre + engine::Vec2{-246.f, PICTURE_Y[i]});
    content->addChild(picture);

    engine::Label* role = createMemberLabel(member.role, ROLE_COLOR);
    role->setPosition(engine::Vec2{labelX, centre.y + ROLE_Y[i] + 4.f});
    content->addChild(role);
    engine::Label* name = createMemberLabel(member.name, engine::Color4B{255, 255, 255, 255});
    name->setPosition(engine::Vec2{labelX, centre.y + NAME_Y[i] + 4.f});
    content->addChild(name);
  }
}

void CreditPopup::runEnterAction(const Callback& onFinished) {
  BasePopup::runEnterAction(FADE_DURATION, onFinished);
  // The fade acts on this node alone, so opacity has to cascade for the children to fade with it;
  // the tree is already complete, since init built it.
  QXNodeUtils::recursiveCascadeOpacityEnabled(this, true);
  setOpacity(0);
  runAction(engine::Sequence::create(engine::FadeIn::create(FADE_DURATION),
                                     engine::CallFunc::create([this, onFinished] {
                                       // onFinished may drop the last outside reference to the
                                       // popup; keep holds it until onEnterActionFinished has
                                       // returned.
                                       engine::RefPtr<CreditPopup> keep(this);
                                       if (onFinished) onFinished();
                                       onEnterActionFinished();
                                     })));
}

void CreditPopup::onEnterActionFinished() {
  BasePopup::onEnterActionFinished();
  engine::ui::Widget* blocker = QXNodeUtils::createTouchNode();
  blocker->setClickCallback([this](engine::Ref*) {
    QXAudioEngine::playEffect(SOUND_CLICK);
    dismiss();
  });
  addChild(blocker, CLOSE_BLOCKER_Z_ORDER);
}
