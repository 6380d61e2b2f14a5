#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/replay/FrameCapture.h"

namespace bench {

// Draws a captured frame again through plain OpenGL ES 2, as a minimal hand-written renderer
// would: its own programs built from the captured sources, the same textures and targets by
// name, the frame's vertices and indices uploaded once, then one glDrawElements per captured
// draw call with only the state changes between them. What it costs is the floor under the
// engine's frame for the same pixels.
//
// Needs the GL context the frame was captured on, current for its whole life.
class FrameReplayer {
 public:
  FrameReplayer();
  ~FrameReplayer();
  FrameReplayer(const FrameReplayer&) = delete;
  FrameReplayer& operator=(const FrameReplayer&) = delete;

  // Takes a copy of `capture` to draw (programs are built once per source pair and kept across
  // prepares). False, with the reason in `error`, for a capture that is not replayable or a
  // program that does not build.
  bool prepare(const FrameCapture& capture, std::string* error = nullptr);
  // Draws the prepared frame into what it was captured into; returns without waiting for GL.
  void draw();
  std::size_t getDrawCalls() const { return drawCalls_; }

 private:
  struct UniformSet {
    int location = -1;
    engine::GLProgramState::Uniform::Type type = engine::GLProgramState::Uniform::Type::FLOAT;
    float values[4] = {0.f, 0.f, 0.f, 0.f};
    int intValue = 0;
  };
  struct TextureBind {
    int unit = 0;
    std::uint32_t texture = 0;
  };
  // A captured draw with everything resolved to GL: only what changed since the previous draw
  // of the same program is set again.
  struct Draw {
    std::uint32_t program = 0;
    int projectionLocation = -1;
    bool setProjection = false;
    float projection[16] = {};
    std::vector<UniformSet> uniforms;
    std::vector<TextureBind> textures;
    std::uint32_t texture = 0;
    engine::BlendFunc blend;
    // Where the attribute setup starts; the indices count from there.
    std::size_t firstVertex = 0;
    std::size_t firstIndex = 0, indexCount = 0;
  };

  std::uint32_t buildProgram(const FrameCapture::Program& source, std::string* error);
  void drawCall(const Draw& draw);
  void bindTexture(int unit, std::uint32_t texture);

  std::vector<FrameCapture::Op> ops_;
  std::vector<Draw> draws_;
  std::vector<engine::Vertex> vertices_;
  std::vector<std::uint16_t> indices_;
  std::size_t drawCalls_ = 0;
  std::map<std::pair<std::string, std::string>, std::uint32_t> programs_;
  std::uint32_t vertexBuffer_ = 0;
  std::uint32_t indexBuffer_ = 0;

  // GL state while drawing; reset at the start of every frame.
  std::uint32_t currentProgram_ = 0;
  std::uint32_t boundTextures_[8] = {};
  int activeUnit_ = -1;
  int blendOn_ = -1;
  engine::BlendFunc currentBlend_;
  std::size_t attributeBase_ = static_cast<std::size_t>(-1);
  std::uint32_t framebuffer_ = 0;
  bool scissorOn_ = false;
};

}  // namespace bench
