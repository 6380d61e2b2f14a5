/*
 * Builds a device program from two shader sources and rebuilds it from them whenever needed. The
 * factories read files if asked and go through init(), which stores the sources and hands over to
 * link(); link() drops the old handle, creates a new one and looks up the built-in uniforms. The
 * handle and the location cache belong together: whatever clears or replaces the handle also
 * empties the cache.
 */
#include "engine/render/GLProgram.h"

#include "engine/base/Create.h"
#include "engine/render/ShaderCache.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {

// GLSL ES fragment shaders have no default float precision; a shader that forgot to declare
// one would fail to compile on every GL ES driver.
std::string withDefaultPrecision(const std::string& fragment) {
  // A #version directive has to come before everything else in a shader, so nothing may be put in
  // front of it; such a source is left as it is.
  if (fragment.find("precision ") != std::string::npos ||
      fragment.find("#version") != std::string::npos)
    return fragment;
  return "precision mediump float;\n" + fragment;
}

std::string readResource(const std::string& name) {
  return FileSystem::getInstance()->getStringFromFile(name);
}

}  // namespace

GLProgram::GLProgram() = default;

GLProgram::~GLProgram() { reset(); }

GLProgram* GLProgram::createWithByteArrays(const std::string& vertexSource,
                                           const std::string& fragmentSource) {
  return createRef<GLProgram>(vertexSource, fragmentSource);
}

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile,
                                          const std::string& fragmentFile) {
  const std::string vertex = readResource(vertexFile);
  const std::string fragment = readResource(fragmentFile);
  if (vertex.empty() || fragment.empty()) return nullptr;
  return createWithByteArrays(vertex, fragment);
}

GLProgram* GLProgram::createWithFragmentFilename(const std::string& fragmentFile) {
  const std::string fragment = readResource(fragmentFile);
  if (fragment.empty()) return nullptr;
  return createWithByteArrays(ShaderCache::defaultVertexShader(), fragment);
}

bool GLProgram::init(const std::string& vertexSource, const std::string& fragmentSource) {
  // Tested before reset(), so a refused call leaves an earlier program and its sources in place
  // and changes only the log.
  if (vertexSource.empty() || fragmentSource.empty()) {
    log_ = "empty shader source";
    return false;
  }
  reset();
  vertexSource_ = vertexSource;
  fragmentSource_ = withDefaultPrecision(fragmentSource);
  log_.clear();
  if (!GraphicsDevice::current()) return true;
  return link();
}

bool GLProgram::link() {
  auto* device = GraphicsDevice::current();
  // Without a device, true means only that there are sources to build from later.
  if (!device) return !vertexSource_.empty();
  reset();
  log_.clear();
  handle_ = device->createProgram(vertexSource_, fragmentSource_, log_);
  // Runs after a failed build too: with a zero handle both built-in locations become -1.
  updateUniforms();
  return handle_ != 0;
}

void GLProgram::updateUniforms() {
  uniformLocations_.clear();
  projectionLocation_ = getUniformLocation("u_projection");
  alphaThresholdLocation_ = getUniformLocation("u_alphaThreshold");
}

void GLProgram::reset() {
  if (handle_) {
    if (auto* device = GraphicsDevice::current()) device->deleteProgram(handle_);
  }
  handle_ = 0;
  uniformLocations_.clear();
  projectionLocation_ = alphaThresholdLocation_ = -1;
}

int GLProgram::getUniformLocation(const std::string& name) const {
  // Returns before touching the cache, so a lookup made before linking does not leave a -1 that
  // would hide the real location later.
  if (!handle_) return -1;
  auto it = uniformLocations_.find(name);
  if (it != uniformLocations_.end()) return it->second;
  auto* device = GraphicsDevice::current();
  const int location = device ? device->getUniformLocation(handle_, name) : -1;
  // Misses are stored as well, so an absent uniform costs one device query per link, not one per
  // call.
  uniformLocations_.emplace(name, location);
  return location;
}

void GLProgram::releaseDeviceObjects() {
  handle_ = 0;
  uniformLocations_.clear();
  projectionLocation_ = alphaThresholdLocation_ = -1;
}

void GLProgram::restoreDeviceObjects() {
  // The handle test makes a second call do nothing, so a program that linked itself while
  // resources were being restored is not built twice.
  if (handle_ || vertexSource_.empty() || !GraphicsDevice::current()) return;
  link();
}

}  // namespace engine
