/*
 * Switches a sprite between two program states from the engine's shader cache: the greyscale one,
 * loaded on first use, and the ordinary textured colour one, which is also the fallback.
 */
#include "map/GreyScale.h"

#include <string>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"

namespace {

constexpr const char* GREY_SCALE_SHADER = "shaders/example_GreyScale.fsh";

engine::GLProgramState* greyScaleState() {
  engine::ShaderCache* cache = engine::ShaderCache::getInstance();
  // The file name doubles as the cache key. A failed load is not stored, so the next request for
  // grey tries again.
  engine::GLProgram* program = cache->getGLProgram(GREY_SCALE_SHADER);
  if (!program) {
    program = engine::GLProgram::createWithFragmentFilename(GREY_SCALE_SHADER);
    if (!program) return nullptr;
    cache->addGLProgram(program, GREY_SCALE_SHADER);
  }
  return cache->getDefaultState(program);
}

engine::GLProgramState* colourState() {
  engine::ShaderCache* cache = engine::ShaderCache::getInstance();
  return cache->getDefaultState(cache->getGLProgram(engine::ShaderCache::POSITION_TEXTURE_COLOR));
}

}  // namespace

bool setGreyScale(engine::Sprite* sprite, bool grey) {
  if (!sprite) return false;
  engine::GLProgramState* state = grey ? greyScaleState() : nullptr;
  sprite->setGLProgramState(state ? state : colourState());
  return state != nullptr;
}
