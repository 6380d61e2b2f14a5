#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"

namespace engine {

class GLProgram;
class GLProgramState;

// The engine's shader programs, by name.
//
// Shader interface (GLSL ES 1.00), shared by every built-in program and by fragment shaders
// written for the built-in vertex shader (defaultVertexShader()):
//
//   attribute vec4 a_position;   // x, y in design points (z = 0, w = 1); already in world
//                                // space: there is no model-view matrix
//   attribute vec4 a_color;      // premultiplied vertex colour (node colour × opacity)
//   attribute vec2 a_texCoord;   // (0, 0) = top-left texel
//   uniform mat4 u_projection;   // design points → clip space
//   uniform sampler2D u_texture; // the node's texture, unit 0 (premultiplied alpha)
//   varying vec4 v_color;        // = a_color
//   varying vec2 v_texCoord;     // = a_texCoord
//
// A fragment shader for the built-in vertex shader reads v_color and v_texCoord, samples
// u_texture and writes a premultiplied gl_FragColor, e.g. a grey-scale effect:
//
//   precision mediump float;
//   varying vec4 v_color;
//   varying vec2 v_texCoord;
//   uniform sampler2D u_texture;
//   void main() {
//     vec4 c = texture2D(u_texture, v_texCoord) * v_color;
//     float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
//     gl_FragColor = vec4(grey, grey, grey, c.a);
//   }
//
// Programs are rebuilt when the GL context is recreated; the event "event_renderer_recreated"
// follows (RenderEvents.h).
class ShaderCache {
 public:
  // Sprites, labels and every textured node: texture × vertex colour.
  static constexpr const char* POSITION_TEXTURE_COLOR = "position_texture_color";
  // Untextured geometry (colour layers, draw nodes): vertex colour only.
  static constexpr const char* POSITION_COLOR = "position_color";
  // Stencils with an alpha threshold: discards texels whose alpha is at most
  // `uniform float u_alphaThreshold`.
  static constexpr const char* POSITION_TEXTURE_ALPHA_TEST = "position_texture_alpha_test";
  // Texture × colour in luminance only: the example effect.
  static constexpr const char* POSITION_TEXTURE_GREY_SCALE = "position_texture_grey_scale";

  static ShaderCache* getInstance();
  static void destroyInstance();

  // Null for an unknown name.
  GLProgram* getGLProgram(const std::string& name) const;
  // Adds or replaces a program under a name (retained).
  void addGLProgram(GLProgram* program, const std::string& name);
  // Rebuilds every program from its sources (the device lost its objects).
  void reloadDefaultGLPrograms();

  // The state shared by every node using `program` unchanged (see GLProgramState).
  GLProgramState* getDefaultState(GLProgram* program);

  // The built-in vertex shader (texture and colour, no model-view matrix).
  static const char* defaultVertexShader();
  static const char* positionColorVertexShader();

 private:
  ShaderCache();
  ~ShaderCache();
  void loadDefaultGLPrograms();

  std::unordered_map<std::string, RefPtr<GLProgram>> programs_;
  std::unordered_map<const GLProgram*, RefPtr<GLProgramState>> defaultStates_;
};

}  // namespace engine
