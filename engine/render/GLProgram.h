#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

// A vertex + fragment shader pair. The sources are kept, so the program rebuilds itself after a
// lost context. Attribute and built-in uniform names: see ShaderCache.h.
//
// Without a device the program is only its sources: init succeeds (there is nothing to compile
// yet) and the handle stays 0.
class GLProgram : public Ref, public DeviceResource {
 public:
  GLProgram();
  ~GLProgram() override;

  // Autoreleased, or null when the sources do not compile or link.
  static GLProgram* createWithByteArrays(const std::string& vertexSource,
                                         const std::string& fragmentSource);
  // Files are resolved through the engine's file search paths; null when one cannot be read.
  static GLProgram* createWithFilenames(const std::string& vertexFile,
                                        const std::string& fragmentFile);
  // The built-in position-texture-colour vertex shader with a fragment shader file.
  static GLProgram* createWithFragmentFilename(const std::string& fragmentFile);

  // Keeps the sources and builds the program when a device is current. A fragment shader
  // without a default float precision gets `precision mediump float;` put in front.
  bool init(const std::string& vertexSource, const std::string& fragmentSource);
  // Builds (again) from the kept sources: compile and link. False with the reason in getLog().
  bool link();
  // Forgets the uniform locations so they are looked up again (after link()).
  void updateUniforms();
  // Deletes the device program; the sources stay.
  void reset();

  std::uint32_t getProgram() const { return handle_; }
  bool isLinked() const { return handle_ != 0; }
  const std::string& getVertexSource() const { return vertexSource_; }
  const std::string& getFragmentSource() const { return fragmentSource_; }
  const std::string& getLog() const { return log_; }
  // -1 when there is no such active uniform (or no device).
  int getUniformLocation(const std::string& name) const;
  // Built-in uniforms, looked up once per link.
  int getProjectionLocation() const { return projectionLocation_; }
  int getAlphaThresholdLocation() const { return alphaThresholdLocation_; }

  void releaseDeviceObjects() override;
  void restoreDeviceObjects() override;

 private:
  std::string vertexSource_;
  std::string fragmentSource_;
  std::string log_;
  std::uint32_t handle_ = 0;
  int projectionLocation_ = -1;
  int alphaThresholdLocation_ = -1;
  mutable std::unordered_map<std::string, int> uniformLocations_;
};

}  // namespace engine
