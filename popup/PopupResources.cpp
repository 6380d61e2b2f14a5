/*
 * Checks that a packaged file exists, logs it if not, and then calls the engine's factory. The
 * result of the check is ignored here, so the factory's return value reaches the caller either
 * way.
 */
#include "popup/PopupResources.h"

#include "engine/base/Logger.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/storage/FileSystem.h"

namespace PopupResources {

bool checkFile(const std::string& path, const char* what) {
  if (engine::FileSystem::getInstance()->isFileExist(path)) return true;
  engine::Logger::error("popup", std::string("missing ") + what + " " + path);
  return false;
}

engine::Sprite* createSprite(const std::string& path) {
  checkFile(path, "image");
  return engine::Sprite::create(path);
}

engine::Label* createLabel(const std::string& text, const std::string& font, float fontSize) {
  checkFile(font, "font");
  return engine::Label::createWithTTF(text, font, fontSize);
}

}  // namespace PopupResources
