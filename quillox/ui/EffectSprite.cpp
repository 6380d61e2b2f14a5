/*
 * Draws a sprite through custom fragment shaders. An Effect loads and builds its program, keeps
 * the source, and rebuilds the same program object when the renderer is recreated. An EffectSprite
 * uses one effect in place of its standard program and keeps a list of further effects sorted by
 * order. Its draw walks that list once, issuing the quad for negative orders, then for the sprite
 * itself, then for the rest.
 */
#include "quillox/ui/EffectSprite.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderEvents.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "quillox/utils/Log.h"

namespace quillox {

Effect* Effect::create(const std::string& fragmentFile) {
  return engine::createRef<Effect>(fragmentFile);
}

Effect::Effect() {
  // Registered before init runs, so the event can arrive while there is no program; rebuildProgram
  // checks for that. The callback captures this, so the destructor must remove the listener.
  rendererRecreatedListener_ = engine::EventListenerCustom::create(
      engine::EVENT_RENDERER_RECREATED, [this](engine::EventCustom*) { rebuildProgram(); });
  dispatcher_ = engine::Director::getInstance()->getEventDispatcher();
  dispatcher_->addEventListenerWithFixedPriority(rendererRecreatedListener_.get(), -1);
}

Effect::~Effect() {
  programState_ = nullptr;
  dispatcher_->removeEventListener(rendererRecreatedListener_.get());
}

bool Effect::init(const std::string& fragmentFile) {
  auto* files = engine::FileSystem::getInstance();
  const std::string path = files->fullPathForFilename(fragmentFile);
  if (path.empty()) {
    Log::w("Effect: no shader file %s", fragmentFile.c_str());
    return false;
  }
  const std::string source = files->getStringFromFile(path);
  if (source.empty()) return false;
  engine::GLProgram* program =
      engine::GLProgram::createWithByteArrays(engine::ShaderCache::defaultVertexShader(), source);
  if (!program) {
    Log::w("Effect: the shader %s does not build", fragmentFile.c_str());
    return false;
  }
  // Kept only once the program has built, so a rebuild uses source that compiled before and does
  // not read the file again.
  fragmentSource_ = source;
  programState_ = engine::GLProgramState::getOrCreateWithGLProgram(program);
  return programState_ != nullptr;
}

void Effect::setTarget(EffectSprite* sprite) { (void)sprite; }

void Effect::rebuildProgram() {
  if (!programState_) return;
  engine::GLProgram* program = programState_->getGLProgram();
  if (!program) return;
  // The program object is reset and refilled in place, so the state held here and by sprites still
  // refers to it.
  program->reset();
  program->init(engine::ShaderCache::defaultVertexShader(), fragmentSource_);
  program->link();
  // Comes after the link because uniform locations exist only in a linked program.
  program->updateUniforms();
}

EffectSprite* EffectSprite::create(const std::string& file) {
  return engine::createRef<EffectSprite>(file);
}

EffectSprite* EffectSprite::create(engine::Texture2D* texture) {
  return engine::createRef<EffectSprite>(texture);
}

EffectSprite::~EffectSprite() = default;

bool EffectSprite::init(const std::string& file) {
  // Room for two extra effects without reallocation; it is not a limit.
  effects_.reserve(2);
  return engine::Sprite::init(file);
}

bool EffectSprite::init(engine::Texture2D* texture) {
  effects_.reserve(2);
  return engine::Sprite::init(texture);
}

void EffectSprite::setEffect(Effect* effect) {
  // Setting the current effect again does not call setTarget a second time. A new sprite has no
  // effect, so null returns here too and leaves its program alone.
  if (effect == defaultEffect_.get()) return;
  defaultEffect_ = effect;
  if (effect) {
    effect->setTarget(this);
    setGLProgramState(effect->getGLProgramState());
  } else {
    setGLProgramState(engine::GLProgramState::getOrCreateWithGLProgramName(
        engine::ShaderCache::POSITION_TEXTURE_COLOR));
  }
}

void EffectSprite::addEffect(Effect* effect, int order) {
  if (!effect) return;
  effect->setTarget(this);
  effects_.push_back({order, effect});
  // The stable sort keeps effects of equal order in the order they were added. Adding orders 1,
  // -1, 0 gives -1, 0, 1, so the draws are -1, the sprite, 0, 1. An effect added twice is drawn
  // twice.
  std::stable_sort(effects_.begin(), effects_.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void EffectSprite::drawWith(engine::Renderer* renderer, const engine::AffineTransform& transform,
                            engine::GLProgramState* state) {
  engine::RenderState render;
  render.texture = texture_.get();
  render.programState = state;
  render.blend = blend_;
  const engine::Quad& quad = getQuad();
  renderer->drawQuads(render, &quad, 1, transform);
}

void EffectSprite::draw(engine::Renderer* renderer, const engine::AffineTransform& transform,
                        std::uint32_t flags) {
  if (!renderer || !texture_ || rect_.size.isEmpty()) return;
  if (!checkVisibility(renderer, transform, flags)) return;
  auto it = effects_.begin();
  // Relies on the list being sorted: this loop stops at the first order of 0 or more, and the loop
  // after the sprite's own draw continues from there. Effects without a program state are skipped.
  for (; it != effects_.end() && it->order < 0; ++it)
    if (engine::GLProgramState* state = it->effect->getGLProgramState())
      drawWith(renderer, transform, state);
  drawWith(renderer, transform, getGLProgramState());
  for (; it != effects_.end(); ++it)
    if (engine::GLProgramState* state = it->effect->getGLProgramState())
      drawWith(renderer, transform, state);
}

void EffectSprite::addDumpInfo(engine::ValueMap& info) const {
  engine::Sprite::addDumpInfo(info);
  // Reports only the effect given to setEffect; those from addEffect do not count.
  info["effect"] = engine::Value(defaultEffect_ != nullptr);
}

}  // namespace quillox
