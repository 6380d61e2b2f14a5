#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/GLProgramState.h"
#include "engine/render/gl/GLFrameRecorder.h"

namespace bench {

// A copy of one frame's GL work as a GLRenderer issued it: set it as the renderer's frame
// recorder, draw one frame, take it off again. Everything needed to draw the frame once more is
// copied (vertices, indices, program sources, uniform values); textures and offscreen targets
// are kept by GL name, so the nodes that own them must stay alive while the copy is replayed.
class FrameCapture : public engine::GLFrameRecorder {
 public:
  // A uniform value as the draw used it. Texture uniforms are bound to `unit` and the sampler
  // is set to it.
  struct Uniform {
    std::string name;
    engine::GLProgramState::Uniform::Type type = engine::GLProgramState::Uniform::Type::FLOAT;
    float values[4] = {0.f, 0.f, 0.f, 0.f};
    int intValue = 0;
    std::uint32_t texture = 0;
    int unit = 0;
  };
  struct Program {
    std::string vertexSource;
    std::string fragmentSource;
  };
  struct DrawCall {
    std::size_t program = 0;  // into getPrograms()
    std::vector<Uniform> uniforms;
    float projection[16] = {};
    std::uint32_t texture = 0;
    engine::BlendFunc blend;
    std::size_t firstVertex = 0, vertexCount = 0;
    std::size_t firstIndex = 0, indexCount = 0;
  };
  struct Op {
    enum class Kind { BEGIN, CLEAR, VIEWPORT, TARGET, SCISSOR, STENCIL, DRAW, CUSTOM, END };
    Kind kind = Kind::BEGIN;
    // BEGIN, VIEWPORT: pixels.
    engine::Rect rect;
    // CLEAR, TARGET (when `flag`).
    engine::Color4F color;
    // TARGET: the framebuffer; SCISSOR: enabled (`flag`) and x, y, width, height.
    std::uint32_t framebuffer = 0;
    bool flag = false;
    int box[4] = {0, 0, 0, 0};
    Stencil stencil;
    // DRAW: into getDraws().
    std::size_t draw = 0;
  };

  // Forgets what was recorded.
  void clear();

  const std::vector<Op>& getOps() const { return ops_; }
  const std::vector<DrawCall>& getDraws() const { return draws_; }
  const std::vector<Program>& getPrograms() const { return programs_; }
  const std::vector<engine::Vertex>& getVertices() const { return vertices_; }
  const std::vector<std::uint16_t>& getIndices() const { return indices_; }
  const engine::Rect& getViewport() const { return viewport_; }
  std::size_t getCustomCommands() const { return customCommands_; }
  // Pixels the frame's draws write colour to, each counted once per draw that covers it:
  // triangles clipped to the viewport and scissor they were drawn with (offscreen targets
  // included, stencil shapes not). Divided by the frame's viewport it is the overdraw in
  // screens' worth of what the rasteriser really fills.
  double countFilledPixels() const;
  // A whole frame was seen (begin to end) and nothing in it was foreign GL code, so a replay
  // can draw exactly its pixels.
  bool isReplayable() const { return began_ && ended_ && customCommands_ == 0; }

  // ---- GLFrameRecorder ----------------------------------------------------------------------
  void frameBegan(const engine::Rect& viewport) override;
  void colorCleared(const engine::Color4F& color) override;
  void viewportSet(const engine::Rect& pixels) override;
  void targetBound(std::uint32_t framebuffer, bool cleared, const engine::Color4F& clear) override;
  void scissorSet(bool enabled, int x, int y, int width, int height) override;
  void stencilSet(const Stencil& stencil) override;
  void drawn(const Draw& draw) override;
  void customCommandRun() override;
  void frameEnded() override;

 private:
  std::size_t programIndex(const engine::GLProgram* program);

  std::vector<Op> ops_;
  std::vector<DrawCall> draws_;
  std::vector<Program> programs_;
  // Which engine program each entry of programs_ came from (identity within one frame).
  std::vector<const engine::GLProgram*> programSources_;
  std::vector<engine::Vertex> vertices_;
  std::vector<std::uint16_t> indices_;
  engine::Rect viewport_;
  std::size_t customCommands_ = 0;
  bool began_ = false;
  bool ended_ = false;
};

}  // namespace bench
