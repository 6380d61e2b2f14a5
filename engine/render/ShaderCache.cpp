/*
 * Holds shader programs by name and one shared state per program, in a single instance built on
 * first use. getInstance() creates it and compiles the built-in programs, so they can be looked up
 * as soon as it returns. The maps own references, while lookups hand out plain pointers.
 */
#include "engine/render/ShaderCache.h"

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"

namespace engine {

namespace {

ShaderCache* gInstance = nullptr;

constexpr const char* kTextureColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  gl_Position = u_projection * a_position;
  v_color = a_color;
  v_texCoord = a_texCoord;
}
)";

// GLSL ES has no default float precision in fragment shaders, hence the precision line in each of
// them. The varyings must match the paired vertex shader in name and type.
constexpr const char* kTextureColorFragment = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

constexpr const char* kColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec4 v_color;
void main() {
  gl_Position = u_projection * a_position;
  v_color = a_color;
}
)";

constexpr const char* kColorFragment = R"(
precision mediump float;
varying vec4 v_color;
void main() {
  gl_FragColor = v_color;
}
)";

constexpr const char* kAlphaTestFragment = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
void main() {
  vec4 c = texture2D(u_texture, v_texCoord) * v_color;
  if (c.a <= u_alphaThreshold) discard;
  gl_FragColor = c;
}
)";

// The weights add up to 1, so white stays white. Since the colour is premultiplied, so is the
// grey: (0.5, 0, 0) at alpha 0.5 gives 0.1495, which never exceeds the alpha.
constexpr const char* kGreyScaleFragment = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  vec4 c = texture2D(u_texture, v_texCoord) * v_color;
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

}  // namespace

ShaderCache* ShaderCache::getInstance() {
  if (!gInstance) {
    // Assigned before loading, so a nested getInstance() call would find this instance instead of
    // starting another.
    gInstance = new ShaderCache();
    gInstance->loadDefaultGLPrograms();
  }
  return gInstance;
}

void ShaderCache::destroyInstance() {
  delete gInstance;
  // Reset so that the next getInstance() builds a fresh cache.
  gInstance = nullptr;
}

ShaderCache::ShaderCache() = default;
// Defined here because the header only forward-declares the types whose references the maps
// release.
ShaderCache::~ShaderCache() = default;

const char* ShaderCache::defaultVertexShader() { return kTextureColorVertex; }
const char* ShaderCache::positionColorVertexShader() { return kColorVertex; }

void ShaderCache::loadDefaultGLPrograms() {
  const struct {
    const char* name;
    const char* vertex;
    const char* fragment;
  } builtins[] = {
      {POSITION_TEXTURE_COLOR, kTextureColorVertex, kTextureColorFragment},
      {POSITION_COLOR, kColorVertex, kColorFragment},
      {POSITION_TEXTURE_ALPHA_TEST, kTextureColorVertex, kAlphaTestFragment},
      {POSITION_TEXTURE_GREY_SCALE, kTextureColorVertex, kGreyScaleFragment},
  };
  for (const auto& b : builtins) {
    auto it = programs_.find(b.name);
    if (it != programs_.end()) {
      it->second->init(b.vertex, b.fragment);
      continue;
    }
    // The built-in sources are fixed; a failure here is a broken driver, and the program
    // stays (drawing nothing) so that lookups by name keep working.
    auto* program = new GLProgram();
    program->init(b.vertex, b.fragment);
    programs_.emplace(b.name, program);
    // Drops the reference from new; the map's own keeps the program alive.
    program->release();
  }
}

// Covers programs added through addGLProgram() as well as the built-in ones. Each is relinked in
// place, so pointers from earlier lookups still refer to the same objects.
void ShaderCache::reloadDefaultGLPrograms() {
  for (auto& [name, program] : programs_) {
    program->reset();
    program->link();
  }
}

GLProgram* ShaderCache::getGLProgram(const std::string& name) const {
  auto it = programs_.find(name);
  return it == programs_.end() ? nullptr : it->second.get();
}

// A null program removes the name; otherwise an existing entry is overwritten.
void ShaderCache::addGLProgram(GLProgram* program, const std::string& name) {
  if (!program) {
    programs_.erase(name);
    return;
  }
  programs_[name] = program;
}

// Keyed by the program's address, not its name. Repeated calls return the same state, so a change
// made to it reaches every node that shares it.
GLProgramState* ShaderCache::getDefaultState(GLProgram* program) {
  if (!program) return nullptr;
  auto it = defaultStates_.find(program);
  if (it != defaultStates_.end()) return it->second.get();
  GLProgramState* state = GLProgramState::create(program);
  defaultStates_.emplace(program, state);
  return state;
}

}  // namespace engine
