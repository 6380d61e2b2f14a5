/*
 * Rebuilds a captured frame as plain GL calls in two stages. prepare does the slow part once: it
 * builds or reuses programs, looks up uniform locations, drops uniform values that would repeat
 * and shifts indices so that neighbouring draws share one vertex layout. draw then walks the
 * captured ops in order and hands each DRAW to drawCall. Members such as currentProgram_ and
 * boundTextures_ mirror GL state to skip repeated calls, and draw resets them first because other
 * code may have changed GL in between. Call draw only after prepare has returned true: a program
 * that fails to build leaves the draw list incomplete.
 */
#include "bench/replay/FrameReplayer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace bench {

namespace {

using engine::GLProgramState;

// Fixed attribute slots, the same in all programs built here, so switching programs does not call
// for a new vertex layout.
constexpr GLuint kPosition = 0;
constexpr GLuint kColor = 1;
constexpr GLuint kTexCoord = 2;
// Marks a mirrored name as unknown, so that the first comparison in a frame fails and the GL call
// is made.
constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;

// Returns 0 on failure, with the shader already deleted. The log is cut to 511 characters plus the
// terminator.
GLuint compile(GLenum type, const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  if (error) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    *error = std::string("shader: ") + log;
  }
  glDeleteShader(shader);
  return 0;
}

}  // namespace

FrameReplayer::FrameReplayer() = default;

FrameReplayer::~FrameReplayer() {
  for (const auto& [sources, program] : programs_) glDeleteProgram(program);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

std::uint32_t FrameReplayer::buildProgram(const FrameCapture::Program& source, std::string* error) {
  // Programs are cached by source text, so a later capture with the same sources needs no compile.
  // Failures are not cached. Both shaders are compiled even if the first fails, and when both are
  // bad the error holds the second one's log.
  const auto key = std::make_pair(source.vertexSource, source.fragmentSource);
  if (const auto it = programs_.find(key); it != programs_.end()) return it->second;
  const GLuint vertex = compile(GL_VERTEX_SHADER, source.vertexSource, error);
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, source.fragmentSource, error);
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // Locations take effect at link time, so they have to be bound before glLinkProgram.
  glBindAttribLocation(program, kPosition, "a_position");
  glBindAttribLocation(program, kColor, "a_color");
  glBindAttribLocation(program, kTexCoord, "a_texCoord");
  glLinkProgram(program);
  // GL keeps attached shaders until the program goes, so these calls only give up our names for
  // them.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error) *error = "a captured program does not link";
    glDeleteProgram(program);
    return 0;
  }
  glUseProgram(program);
  const GLint sampler = glGetUniformLocation(program, "u_texture");
  if (sampler >= 0) glUniform1i(sampler, 0);
  programs_.emplace(key, program);
  return program;
}

bool FrameReplayer::prepare(const FrameCapture& capture, std::string* error) {
  if (!capture.isReplayable()) {
    if (error)
      *error = capture.getCustomCommands() > 0 ? "the frame ran foreign GL code"
                                               : "no whole frame was captured";
    return false;
  }
  if (!vertexBuffer_) glGenBuffers(1, &vertexBuffer_);
  if (!indexBuffer_) glGenBuffers(1, &indexBuffer_);
  // Copies, so the capture may record another frame afterwards, and the index shift below does not
  // alter it.
  ops_ = capture.getOps();
  vertices_ = capture.getVertices();
  indices_ = capture.getIndices();
  draws_.clear();
  draws_.reserve(capture.getDraws().size());

  // What each program was last given in this frame: a uniform is set again only when its value
  // changes, as any renderer that keeps its programs' uniforms would.
  struct Given {
    bool projectionSet = false;
    float projection[16] = {};
    std::map<int, UniformSet> uniforms;
  };
  // Starts empty on each prepare, so the first draw of a program sets everything it uses, whatever
  // the previous replay left in the program. Keyed by GL name: captured programs with equal
  // sources share one GL program and so one record.
  std::map<std::uint32_t, Given> given;
  // Draws share one attribute setup as long as their vertices fit 16-bit indices from its
  // start: changing the vertex layout per draw would cost the driver more than the draw.
  std::size_t segmentBase = 0;
  // Compares all four floats bit by bit, even those the type does not use; a false difference
  // costs one extra glUniform call.
  const auto same = [](const UniformSet& a, const UniformSet& b) {
    return a.type == b.type && a.intValue == b.intValue &&
           std::memcmp(a.values, b.values, sizeof(a.values)) == 0;
  };
  for (const FrameCapture::DrawCall& call : capture.getDraws()) {
    Draw draw;
    draw.program = buildProgram(capture.getPrograms()[call.program], error);
    if (!draw.program) return false;
    Given& last = given[draw.program];
    draw.projectionLocation = glGetUniformLocation(draw.program, "u_projection");
    draw.setProjection = !last.projectionSet || std::memcmp(last.projection, call.projection,
                                                            sizeof(call.projection)) != 0;
    std::memcpy(draw.projection, call.projection, sizeof(call.projection));
    std::memcpy(last.projection, call.projection, sizeof(call.projection));
    last.projectionSet = true;
    for (const FrameCapture::Uniform& u : call.uniforms) {
      UniformSet set;
      set.location = glGetUniformLocation(draw.program, u.name.c_str());
      set.type = u.type;
      std::memcpy(set.values, u.values, sizeof(set.values));
      set.intValue = u.intValue;
      // The bind is queued even if the program has no such sampler. As an INT the uniform carries
      // the unit and not the texture, so another texture on the same unit changes the bind while
      // the uniform can be left out as unchanged.
      if (u.type == GLProgramState::Uniform::Type::TEXTURE) {
        draw.textures.push_back({u.unit, u.texture});
        // The sampler reads the texture's unit.
        set.type = GLProgramState::Uniform::Type::INT;
        set.intValue = u.unit;
      }
      if (set.location < 0) continue;
      const auto seen = last.uniforms.find(set.location);
      if (seen != last.uniforms.end() && same(seen->second, set)) continue;
      last.uniforms[set.location] = set;
      draw.uniforms.push_back(set);
    }
    draw.texture = call.texture;
    draw.blend = call.blend;
    // With three draws of 30000 vertices the second ends at 60000 and stays in the segment with
    // shift 30000; the third would end at 90000, so a new segment starts at 60000 with shift 0.
    // 65536 vertices still fit, as the highest index is then 65535.
    if (call.firstVertex + call.vertexCount - segmentBase > 65536) segmentBase = call.firstVertex;
    draw.firstVertex = segmentBase;
    const auto shift = static_cast<std::uint16_t>(call.firstVertex - segmentBase);
    // Each draw has its own range of indices_, so none is shifted twice.
    if (shift != 0)
      for (std::size_t i = call.firstIndex; i < call.firstIndex + call.indexCount; ++i)
        indices_[i] = static_cast<std::uint16_t>(indices_[i] + shift);
    draw.firstIndex = call.firstIndex;
    draw.indexCount = call.indexCount;
    draws_.push_back(std::move(draw));
  }
  drawCalls_ = draws_.size();
  return true;
}

void FrameReplayer::bindTexture(int unit, std::uint32_t texture) {
  // The range test comes first, as it guards the array read. Units outside 0 to 7 are ignored.
  if (unit < 0 || unit >= 8 || boundTextures_[unit] == texture) return;
  if (activeUnit_ != unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    activeUnit_ = unit;
  }
  glBindTexture(GL_TEXTURE_2D, texture);
  boundTextures_[unit] = texture;
}

void FrameReplayer::drawCall(const Draw& draw) {
  if (currentProgram_ != draw.program) {
    glUseProgram(draw.program);
    currentProgram_ = draw.program;
  }
  if (draw.setProjection && draw.projectionLocation >= 0)
    glUniformMatrix4fv(draw.projectionLocation, 1, GL_FALSE, draw.projection);
  for (const UniformSet& u : draw.uniforms) {
    switch (u.type) {
      case GLProgramState::Uniform::Type::FLOAT:
        glUniform1f(u.location, u.values[0]);
        break;
      case GLProgramState::Uniform::Type::VEC2:
        glUniform2f(u.location, u.values[0], u.values[1]);
        break;
      case GLProgramState::Uniform::Type::VEC3:
        glUniform3f(u.location, u.values[0], u.values[1], u.values[2]);
        break;
      case GLProgramState::Uniform::Type::VEC4:
        glUniform4f(u.location, u.values[0], u.values[1], u.values[2], u.values[3]);
        break;
      case GLProgramState::Uniform::Type::INT:
      case GLProgramState::Uniform::Type::TEXTURE:
        glUniform1i(u.location, u.intValue);
        break;
    }
  }
  // The draw's own texture comes last, so it wins on unit 0.
  for (const TextureBind& t : draw.textures) bindTexture(t.unit, t.texture);
  if (draw.texture) bindTexture(0, draw.texture);
  // blendOn_ is -1 for unknown, else 0 or 1. GL keeps the blend function while blending is off, so
  // currentBlend_ stays valid through a DISABLE draw.
  if (draw.blend == engine::BlendFunc::DISABLE) {
    if (blendOn_ != 0) glDisable(GL_BLEND);
    blendOn_ = 0;
  } else {
    if (blendOn_ != 1) glEnable(GL_BLEND);
    blendOn_ = 1;
    if (currentBlend_ != draw.blend) {
      glBlendFunc(draw.blend.src, draw.blend.dst);
      currentBlend_ = draw.blend;
    }
  }
  // ES 2 has no base vertex for glDrawElements, so the pointers themselves move to the segment's
  // start. They are byte offsets into the buffer bound at BEGIN.
  if (attributeBase_ != draw.firstVertex) {
    const std::size_t base = draw.firstVertex * sizeof(engine::Vertex);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex),
                          reinterpret_cast<const void*>(base + offsetof(engine::Vertex, x)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(engine::Vertex),
                          reinterpret_cast<const void*>(base + offsetof(engine::Vertex, color)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex),
                          reinterpret_cast<const void*>(base + offsetof(engine::Vertex, u)));
    attributeBase_ = draw.firstVertex;
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_SHORT,
                 reinterpret_cast<const void*>(draw.firstIndex * sizeof(std::uint16_t)));
}

void FrameReplayer::draw() {
  currentProgram_ = kUnknown;
  std::fill(std::begin(boundTextures_), std::end(boundTextures_), kUnknown);
  activeUnit_ = -1;
  blendOn_ = -1;
  currentBlend_ = {kUnknown, kUnknown};
  attributeBase_ = static_cast<std::size_t>(-1);
  // Not unknown marks: BEGIN puts GL into just this state.
  framebuffer_ = 0;
  scissorOn_ = false;
  for (const FrameCapture::Op& op : ops_) {
    switch (op.kind) {
      case FrameCapture::Op::Kind::BEGIN:
        // Scissor and write masks limit glClear, so they are opened before it. Colour is left to a
        // CLEAR op.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFF);
        glDepthMask(GL_TRUE);
        glClearStencil(0);
        glClearDepthf(1.f);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DITHER);
        // The whole frame's geometry in one upload each.
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(vertices_.size() * sizeof(engine::Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint16_t)),
                     indices_.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(kPosition);
        glEnableVertexAttribArray(kColor);
        glEnableVertexAttribArray(kTexCoord);
        break;
      case FrameCapture::Op::Kind::CLEAR:
        // The whole drawable, as the engine clears it.
        if (framebuffer_ != 0) glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(op.color.r, op.color.g, op.color.b, op.color.a);
        glClear(GL_COLOR_BUFFER_BIT);
        // Goes back to the offscreen target and the scissor in force; the scissor box itself was
        // not lost by disabling the test.
        if (framebuffer_ != 0) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        if (scissorOn_) glEnable(GL_SCISSOR_TEST);
        break;
      case FrameCapture::Op::Kind::VIEWPORT:
        // Rounded, not cut: 719.9999 becomes 720 rather than 719.
        glViewport(static_cast<GLint>(std::lround(op.rect.origin.x)),
                   static_cast<GLint>(std::lround(op.rect.origin.y)),
                   static_cast<GLsizei>(std::lround(op.rect.size.width)),
                   static_cast<GLsizei>(std::lround(op.rect.size.height)));
        break;
      case FrameCapture::Op::Kind::TARGET:
        glBindFramebuffer(GL_FRAMEBUFFER, op.framebuffer);
        framebuffer_ = op.framebuffer;
        if (op.flag) {
          glDisable(GL_SCISSOR_TEST);
          glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
          glStencilMask(0xFF);
          glClearColor(op.color.r, op.color.g, op.color.b, op.color.a);
          glClearStencil(0);
          glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        break;
      case FrameCapture::Op::Kind::SCISSOR:
        scissorOn_ = op.flag;
        if (op.flag) {
          glEnable(GL_SCISSOR_TEST);
          glScissor(op.box[0], op.box[1], op.box[2], op.box[3]);
        } else {
          glDisable(GL_SCISSOR_TEST);
        }
        break;
      case FrameCapture::Op::Kind::STENCIL: {
        const auto& s = op.stencil;
        if (s.testEnabled)
          glEnable(GL_STENCIL_TEST);
        else
          glDisable(GL_STENCIL_TEST);
        // glClear obeys the stencil write mask, so the mask is set before the clear.
        glStencilMask(s.writeMask);
        if (s.clearStencil) {
          glClearStencil(s.clearValue);
          glClear(GL_STENCIL_BUFFER_BIT);
        }
        if (s.testEnabled) {
          glStencilFunc(s.func, s.reference, s.funcMask);
          // Where the stencil test passes the value is kept, so a draw changes it only through
          // failOp.
          glStencilOp(s.failOp, GL_KEEP, GL_KEEP);
        }
        const GLboolean color = s.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(color, color, color, color);
        break;
      }
      case FrameCapture::Op::Kind::DRAW:
        // prepare made one Draw per captured call in the same order, so the captured index still
        // fits.
        drawCall(draws_[op.draw]);
        break;
      case FrameCapture::Op::Kind::CUSTOM:
        // Not replayable; prepare refused such frames.
        break;
      case FrameCapture::Op::Kind::END:
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Sends the commands off without waiting; a caller that times the frame has to wait for
        // the pixels itself.
        glFlush();
        break;
    }
  }
}

}  // namespace bench
