/*
 * Keeps a program together with named uniform values and a version number that tells users of the
 * state when something changed. Every setter goes through slot(), which finds or adds the entry,
 * sets its type and bumps the version; the setter then writes the value. Shared states come from
 * the ShaderCache, while create() makes a separate one.
 */
#include "engine/render/GLProgramState.h"

#include "engine/base/Create.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

GLProgramState* GLProgramState::create(GLProgram* program) {
  return createRef<GLProgramState>(program);
}

bool GLProgramState::init(GLProgram* program) {
  program_ = program;
  return program != nullptr;
}

// A uniform set on the returned state reaches everything drawn with it; use create() for values
// that belong to one node.
GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
  if (!program) return nullptr;
  return ShaderCache::getInstance()->getDefaultState(program);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
  return getOrCreateWithGLProgram(ShaderCache::getInstance()->getGLProgram(name));
}

void GLProgramState::setGLProgram(GLProgram* program) {
  // Setting the same program again leaves the version alone, so it does not end a running batch.
  if (program_.get() == program) return;
  program_ = program;
  ++version_;
}

const GLProgramState::Uniform* GLProgramState::findUniform(const std::string& name) const {
  for (const auto& u : uniforms_)
    if (u.name == name) return &u;
  return nullptr;
}

// The version rises even if the value written is the same as before. The returned reference holds
// only until the next new name, since push_back may move the entries.
GLProgramState::Uniform& GLProgramState::slot(const std::string& name, Uniform::Type type) {
  ++version_;
  for (auto& u : uniforms_) {
    if (u.name == name) {
      u.type = type;
      return u;
    }
  }
  uniforms_.push_back({});
  uniforms_.back().name = name;
  uniforms_.back().type = type;
  return uniforms_.back();
}

void GLProgramState::setUniformFloat(const std::string& name, float value) {
  slot(name, Uniform::Type::FLOAT).values[0] = value;
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
  auto& u = slot(name, Uniform::Type::VEC2);
  u.values[0] = value.x;
  u.values[1] = value.y;
}

void GLProgramState::setUniformVec3(const std::string& name, float x, float y, float z) {
  auto& u = slot(name, Uniform::Type::VEC3);
  u.values[0] = x;
  u.values[1] = y;
  u.values[2] = z;
}

void GLProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
  auto& u = slot(name, Uniform::Type::VEC4);
  u.values[0] = x;
  u.values[1] = y;
  u.values[2] = z;
  u.values[3] = w;
}

void GLProgramState::setUniformInt(const std::string& name, int value) {
  slot(name, Uniform::Type::INT).intValue = value;
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
  // Looked up before slot(), which would already have marked the entry as a texture. A known
  // texture name keeps its unit; a new one gets the number of texture entries plus one, so with
  // two present it takes unit 3.
  const Uniform* existing = findUniform(name);
  int unit = 1;
  if (existing && existing->type == Uniform::Type::TEXTURE) {
    unit = existing->textureUnit;
  } else {
    for (const auto& u : uniforms_)
      if (u.type == Uniform::Type::TEXTURE) ++unit;
  }
  // May add an entry and move the others, so `existing` must not be used from here on.
  auto& u = slot(name, Uniform::Type::TEXTURE);
  u.texture = texture;
  u.textureUnit = unit;
}

}  // namespace engine
