#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class GLProgram;
class Texture2D;

// A program with the values of its own uniforms: what a node draws with. Nodes that share a
// state batch together; changing a value bumps the version, which ends the running batch so
// that earlier draws keep the old value.
//
// Texture uniforms take units 1, 2, ...: unit 0 is the node's own texture.
class GLProgramState : public Ref {
 public:
  struct Uniform {
    enum class Type { FLOAT, VEC2, VEC3, VEC4, INT, TEXTURE };
    std::string name;
    Type type = Type::FLOAT;
    float values[4] = {0.f, 0.f, 0.f, 0.f};
    int intValue = 0;
    RefPtr<Texture2D> texture;
    int textureUnit = 0;
  };

  // A fresh state of its own (autoreleased), or null without a program.
  static GLProgramState* create(GLProgram* program);
  GLProgramState() = default;
  // Refuses a null program.
  bool init(GLProgram* program);
  // The state shared by every node that uses `program` unchanged.
  static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
  // The same for a program of the ShaderCache by name; null for an unknown name.
  static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);

  GLProgram* getGLProgram() const { return program_.get(); }
  void setGLProgram(GLProgram* program);

  void setUniformFloat(const std::string& name, float value);
  void setUniformVec2(const std::string& name, const Vec2& value);
  void setUniformVec3(const std::string& name, float x, float y, float z);
  void setUniformVec4(const std::string& name, float x, float y, float z, float w);
  void setUniformInt(const std::string& name, int value);
  void setUniformTexture(const std::string& name, Texture2D* texture);

  const std::vector<Uniform>& getUniforms() const { return uniforms_; }
  const Uniform* findUniform(const std::string& name) const;
  // Changes with every uniform or program change.
  std::uint64_t getVersion() const { return version_; }

 private:
  Uniform& slot(const std::string& name, Uniform::Type type);

  RefPtr<GLProgram> program_;
  std::vector<Uniform> uniforms_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
