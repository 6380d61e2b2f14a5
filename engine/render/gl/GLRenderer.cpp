/*
 * Draws batches through OpenGL ES 2 and owns the GL objects behind them: textures, programs,
 * render targets and three buffers. Much of the GL state is mirrored in members so that repeated
 * calls can be skipped, and invalidateState makes those members unknown again after foreign code
 * has touched GL. A frame runs from onBeginFrame to onEndFrame; between them drawBatch,
 * applyStencil, applyScissor, bindRenderTarget and runCustomCommand take effect in call order. The
 * frame's colour clear is postponed, so each of these five first calls clearColorIfPending. A
 * recorder, when set, is told of the frame's GL work as it is issued.
 */
#include "engine/render/gl/GLRenderer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// createProgram binds the shader inputs to these slots and invalidateState points the same slots
// into Vertex, so one layout serves all programs. The two places must stay in step.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kColorAttribute = 1;
constexpr GLuint kTexCoordAttribute = 2;
// Marks a cached GL name as not known. Zero cannot serve, because it is a real value for "nothing
// bound".
constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;

// Matches whole words of the space-separated extension list. A plain substring search would also
// accept a name that is merely the beginning of a longer one, so both neighbours of a hit must be
// a space or an end of the list.
bool hasExtension(const char* name) {
  const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!all) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = all; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// Returns 0 on failure and appends the reason to `log`, so the messages of both shaders of a
// program can add up in one string.
GLuint compileShader(GLenum type, const std::string& source, std::string& log) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, because the driver may report a log length of 0.
    std::string message(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, message.data());
    log += type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ";
    // Going through c_str() stops at the first NUL, which keeps the buffer's terminator out of the
    // log.
    log += message.c_str();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLint toGLFilter(TextureFilter filter) {
  return filter == TextureFilter::NEAREST ? GL_NEAREST : GL_LINEAR;
}

}  // namespace

// The caller owns the result. On failure it is null and the reason is in `error`, if one was
// passed.
GLRenderer* GLRenderer::create(std::string* error) {
  auto* renderer = new GLRenderer();
  if (!renderer->initGL(error)) {
    delete renderer;
    return nullptr;
  }
  return renderer;
}

bool GLRenderer::initGL(std::string* error) {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    if (error) *error = "no GL context is current";
    return false;
  }
  version_ = version;
  // rfind with position 0 is a "starts with" test: "OpenGL ES 2.0" passes, "4.6.0" does not.
  if (version_.rfind("OpenGL ES", 0) != 0) {
    // Desktop GL would compile the shaders differently (or not at all): ask for an ES profile
    // before the window is created.
    if (error) *error = "the current context is not OpenGL ES: " + version_;
    return false;
  }
  packedDepthStencil_ = hasExtension("GL_OES_packed_depth_stencil");
  createBuffers();
  invalidateState();
  // Installed last, so that the device can be reached only once its buffers and vertex layout
  // exist.
  GraphicsDevice::install(this);
  return true;
}

GLRenderer::~GLRenderer() {
  // Objects still alive (cached textures, programs) forget their handles; while the context is
  // still current their GL storage is freed here rather than left to the context's end.
  const bool contextAlive =
      surface_ ? surface_->isContextAlive() : glGetString(GL_VERSION) != nullptr;
  GraphicsDevice::uninstall(this);
  if (!contextAlive) return;
  for (auto& [id, target] : targets_) {
    glDeleteFramebuffers(1, &target.framebuffer);
    if (target.stencil) glDeleteRenderbuffers(1, &target.stencil);
  }
  for (std::uint32_t texture : textures_) glDeleteTextures(1, &texture);
  for (std::uint32_t program : programs_) glDeleteProgram(program);
  const GLuint buffers[3] = {vertexBuffer_, indexBuffer_, quadIndexBuffer_};
  glDeleteBuffers(3, buffers);
}

// Leaves quadIndexBuffer_ bound without noting it in boundElementBuffer_, so callers run
// invalidateState afterwards, which also needs the new vertexBuffer_.
void GLRenderer::createBuffers() {
  GLuint buffers[3] = {0, 0, 0};
  glGenBuffers(3, buffers);
  vertexBuffer_ = buffers[0];
  indexBuffer_ = buffers[1];
  quadIndexBuffer_ = buffers[2];

  // The index pattern for quads is the same in every batch, so it is uploaded once for the largest
  // batch. drawBatch then uses as much of its start as the batch needs.
  std::vector<std::uint16_t> pattern(MAX_BATCH_INDICES);
  writeQuadIndices(pattern.data(), MAX_BATCH_VERTICES / 4, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(pattern.size() * sizeof(std::uint16_t)), pattern.data(),
               GL_STATIC_DRAW);
}

// Forgets the mirrored state, so that the next use of each item reaches GL even if the value is
// the one set before. It also issues the vertex layout and the fixed switches again, so it needs a
// current context and an existing vertexBuffer_.
void GLRenderer::invalidateState() {
  currentProgram_ = kUnknown;
  std::fill(std::begin(boundTextures_), std::end(boundTextures_), kUnknown);
  activeUnit_ = -1;
  // Blending has three states: -1 not known, 0 off, 1 on. Not known differs from both others, so
  // setBlend calls GL whichever way it goes next.
  blendState_ = -1;
  currentBlend_ = {kUnknown, kUnknown};
  boundElementBuffer_ = kUnknown;
  // Uniform values live in the GL program and foreign code may have changed them, so the
  // projection and the state's values must be sent again.
  for (auto& [program, cache] : uniformCache_) {
    cache.projectionSet = false;
    cache.state = nullptr;
  }
  // One vertex layout for everything: bind it once, again after foreign GL code ran.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glEnableVertexAttribArray(kPositionAttribute);
  glEnableVertexAttribArray(kColorAttribute);
  glEnableVertexAttribArray(kTexCoordAttribute);
  // A pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, which is why the
  // bind comes first. Later uploads into the same buffer need no new pointers.
  glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, x)));
  // Normalised: a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DITHER);
}

// Order matters: resources let go of their old handles first, then the bookkeeping is emptied, and
// buffers and state are rebuilt before restoreAll, whose resources create their objects through
// this device. Nothing is deleted through GL, since the old names mean nothing in the new context.
void GLRenderer::recreateDeviceObjects() {
  // The old context took every handle with it: forget them, then build anew.
  DeviceResource::releaseAll();
  targets_.clear();
  textures_.clear();
  programs_.clear();
  uniformCache_.clear();
  packedDepthStencil_ = hasExtension("GL_OES_packed_depth_stencil");
  createBuffers();
  invalidateState();
  DeviceResource::restoreAll();
  // Called last, when the resources have been restored and can be used.
  if (recreatedCallback_) recreatedCallback_();
}

// ---- frame ------------------------------------------------------------------------------------

Rect GLRenderer::computeFrameViewport(const Size& designSize) {
  viewportIsWholeFrame_ = true;
  if (!viewportOverride_.size.isEmpty()) return viewportOverride_;
  if (surface_) {
    const Rect rect = surface_->getSurfaceViewport();
    if (!rect.size.isEmpty()) {
      const Size frame = surface_->getSurfaceSize();
      // Tells clearColorIfPending whether an opaque cover of the viewport hides the whole
      // drawable. A viewport of 1000x600 at y 100 in a 1000x800 surface does not: the bars above
      // and below it still need the clear.
      viewportIsWholeFrame_ = rect.origin.x <= 0.f && rect.origin.y <= 0.f &&
                              rect.getMaxX() >= frame.width && rect.getMaxY() >= frame.height;
      return rect;
    }
  }
  return {0.f, 0.f, designSize.width, designSize.height};
}

// Remembers the unrounded rectangle, because applyScissor scales by it and runCustomCommand
// restores it.
void GLRenderer::setViewportPixels(const Rect& pixels) {
  currentViewport_ = pixels;
  if (recorder_) recorder_->viewportSet(pixels);
  glViewport(static_cast<GLint>(std::lround(pixels.origin.x)),
             static_cast<GLint>(std::lround(pixels.origin.y)),
             static_cast<GLsizei>(std::lround(pixels.size.width)),
             static_cast<GLsizei>(std::lround(pixels.size.height)));
}

void GLRenderer::onBeginFrame(const Size& designSize, const Color4F& clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  frameViewport_ = computeFrameViewport(designSize);
  // The larger of the two ratios becomes the content scale: a 1200x600 viewport for a 400x300
  // design gives 3 and 2, so 3. The test keeps an empty design size from dividing by zero.
  if (designSize.width > 0.f && designSize.height > 0.f)
    setContentScale(std::max(frameViewport_.size.width / designSize.width,
                             frameViewport_.size.height / designSize.height));
  currentDesignSize_ = designSize;
  invalidateState();
  // glClear obeys the scissor and the write masks, so whatever the last frame left must be opened
  // up before the clear below.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xFF);
  glDepthMask(GL_TRUE);
  glClearStencil(0);
  glClearDepthf(1.f);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDisable(GL_STENCIL_TEST);
  if (recorder_) recorder_->frameBegan(frameViewport_);
  setViewportPixels(frameViewport_);
  // The colour clear waits for the first drawing: when that is an opaque cover of the whole
  // frame, clearing would fill every pixel once more for nothing.
  clearColor_ = clear;
  colorClearPending_ = true;
}

// Performs the postponed colour clear at most once a frame. Whatever draws, reads back or changes
// state the clear depends on must call it first, or the clear would later wipe finished drawing or
// be cut off by a scissor or colour mask.
void GLRenderer::clearColorIfPending(bool coveredByNextBatch) {
  if (!colorClearPending_) return;
  // The request is dropped even when the clear is skipped, since the covering batch then takes its
  // place.
  colorClearPending_ = false;
  if (coveredByNextBatch && viewportIsWholeFrame_) return;
  GLint bound = 0;
  // The clear belongs to the default framebuffer, whichever one is bound now, so the current one
  // is looked up and bound again afterwards. The pending flag keeps this query to once a frame.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  if (bound != 0) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The whole drawable, not only the viewport: bars around a SHOW_ALL design area.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
  glClear(GL_COLOR_BUFFER_BIT);
  if (recorder_) recorder_->colorCleared(clearColor_);
  if (bound != 0) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  // The scissor state is the renderer's: put it back as it was asked.
  if (scissorEnabled_) glEnable(GL_SCISSOR_TEST);
}

void GLRenderer::onEndFrame() {
  // A frame in which nothing was drawn still has to show its clear colour.
  clearColorIfPending(false);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Without a window to present to (offscreen), nothing else makes the GL work of a frame
  // start: it would pile up frame after frame.
  glFlush();
  if (recorder_) recorder_->frameEnded();
}

// ---- drawing ----------------------------------------------------------------------------------

void GLRenderer::useProgram(std::uint32_t program) {
  if (currentProgram_ == program) return;
  glUseProgram(program);
  currentProgram_ = program;
}

// Units outside 0 to 7 are ignored, as boundTextures_ has no entry for them. The active unit is
// switched only when a bind really follows.
void GLRenderer::bindTexture(int unit, std::uint32_t texture) {
  if (unit < 0 || unit >= 8) return;
  if (boundTextures_[unit] == texture) return;
  if (activeUnit_ != unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    activeUnit_ = unit;
  }
  glBindTexture(GL_TEXTURE_2D, texture);
  boundTextures_[unit] = texture;
}

void GLRenderer::setBlend(const BlendFunc& blend) {
  if (blend == BlendFunc::DISABLE) {
    if (blendState_ != 0) glDisable(GL_BLEND);
    blendState_ = 0;
    return;
  }
  if (blendState_ != 1) glEnable(GL_BLEND);
  blendState_ = 1;
  // The blend function survives while blending is off, so turning it on again with the same
  // factors costs just the glEnable.
  if (currentBlend_ != blend) {
    glBlendFunc(blend.src, blend.dst);
    currentBlend_ = blend;
  }
}

// Requires batch.program to be in use already, because glUniform calls act on the current program.
// Values are cached per program, since each GL program keeps its own uniforms.
void GLRenderer::applyUniforms(const Batch& batch) {
  const std::uint32_t program = batch.program->getProgram();
  ProgramUniformCache& cache = uniformCache_[program];
  const float* projection = getProjectionMatrix();
  // Compared by value: batches that share a projection upload it once per program, and a changed
  // matrix is noticed without any flag.
  if (!cache.projectionSet || std::memcmp(cache.projection, projection, sizeof(float) * 16) != 0) {
    const int location = batch.program->getProjectionLocation();
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, projection);
    std::memcpy(cache.projection, projection, sizeof(float) * 16);
    cache.projectionSet = true;
  }
  const GLProgramState* state = batch.programState;
  if (!state) return;
  // The same state object at the same version has already sent its values to this program, so only
  // its textures need attention.
  const bool stateChanged = cache.state != state || cache.stateVersion != state->getVersion();
  for (const auto& u : state->getUniforms()) {
    // Textures are bindings, not program state: the unit may have been reused meanwhile.
    if (u.type == GLProgramState::Uniform::Type::TEXTURE) {
      bindTexture(u.textureUnit, u.texture ? u.texture->getName() : 0);
      // The sampler's unit number is a program value and is still set; the texture bound to that
      // unit was the part that could have changed.
      if (!stateChanged) continue;
    } else if (!stateChanged) {
      continue;
    }
    const int location = batch.program->getUniformLocation(u.name);
    // Uniforms the linked program does not have are skipped.
    if (location < 0) continue;
    switch (u.type) {
      case GLProgramState::Uniform::Type::FLOAT:
        glUniform1f(location, u.values[0]);
        break;
      case GLProgramState::Uniform::Type::VEC2:
        glUniform2f(location, u.values[0], u.values[1]);
        break;
      case GLProgramState::Uniform::Type::VEC3:
        glUniform3f(location, u.values[0], u.values[1], u.values[2]);
        break;
      case GLProgramState::Uniform::Type::VEC4:
        glUniform4f(location, u.values[0], u.values[1], u.values[2], u.values[3]);
        break;
      case GLProgramState::Uniform::Type::INT:
        glUniform1i(location, u.intValue);
        break;
      case GLProgramState::Uniform::Type::TEXTURE:
        glUniform1i(location, u.textureUnit);
        break;
    }
  }
  cache.state = state;
  cache.stateVersion = state->getVersion();
}

// The order is fixed: the postponed clear comes before the drawing, and the program is made
// current before its uniforms are set. A batch without a usable program draws nothing.
void GLRenderer::drawBatch(const Batch& batch, const Vertex* vertices, std::size_t vertexCount,
                           const std::uint16_t* indices, std::size_t indexCount) {
  clearColorIfPending(batch.coversFrame);
  if (!batch.program || !batch.program->getProgram()) return;
  useProgram(batch.program->getProgram());
  applyUniforms(batch);
  // Untextured batches leave unit 0 as it is, which avoids a rebind when the next batch uses the
  // earlier texture.
  if (batch.texture) bindTexture(0, batch.texture->getName());
  setBlend(batch.blend);

  // Goes into vertexBuffer_, which invalidateState left bound. Giving the whole store anew lets
  // the driver hand out fresh memory instead of waiting for earlier draws that still read the old
  // one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)), vertices,
               GL_STREAM_DRAW);
  // Batches made purely of quads use the pattern uploaded by createBuffers, so `indices` is not
  // sent to GL for them; it is still passed to the recorder.
  if (batch.quadIndices) {
    if (boundElementBuffer_ != quadIndexBuffer_) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
      boundElementBuffer_ = quadIndexBuffer_;
    }
  } else {
    if (boundElementBuffer_ != indexBuffer_) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
      boundElementBuffer_ = indexBuffer_;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexCount * sizeof(std::uint16_t)), indices,
                 GL_STREAM_DRAW);
  }
  // With an element buffer bound, the last argument is a byte offset, so null means the start of
  // that buffer.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, nullptr);
  if (recorder_) {
    GLFrameRecorder::Draw draw;
    draw.program = batch.program;
    draw.programState = batch.programState;
    draw.texture = batch.texture ? batch.texture->getName() : 0;
    draw.blend = batch.blend;
    draw.projection = getProjectionMatrix();
    draw.vertices = vertices;
    draw.vertexCount = vertexCount;
    draw.indices = indices;
    draw.indexCount = indexCount;
    recorder_->drawn(draw);
  }
}

// Each mask layer owns one stencil bit. WRITE draws a mask's shape into the bit of `layer`; TEST
// then lets drawing through where this layer and all the layers below it are set; OFF ends
// stencilling.
void GLRenderer::applyStencil(StencilMode mode, int layer, bool inverted) {
  clearColorIfPending(false);
  // `layer` counts from 0 and must stay below 8 to fit the eight stencil bits.
  const GLuint bit = 1u << layer;
  GLFrameRecorder::Stencil setting;
  switch (mode) {
    case StencilMode::OFF:
      break;
    case StencilMode::WRITE:
      setting.testEnabled = true;
      // Only this layer's bit: the clear and the writes leave the outer layers alone.
      setting.writeMask = bit;
      setting.clearStencil = true;
      // Inverted masks start with the bit set everywhere and the shape zeroes it. Normal ones
      // start at 0 and the shape sets it. The write mask keeps a clear value of 0xFF down to this
      // one bit.
      setting.clearValue = inverted ? 0xFF : 0;
      // Every fragment fails, so nothing reaches the colour buffer and the fail operation
      // marks the stencil's shape.
      setting.func = GL_NEVER;
      setting.reference = static_cast<int>(bit);
      setting.funcMask = bit;
      setting.failOp = inverted ? GL_ZERO : GL_REPLACE;
      setting.colorWrite = false;
      break;
    case StencilMode::TEST: {
      // All bits up to and including this layer: for layer 2 the bit is 4 and upTo is 7, so a
      // pixel passes only if bits 0, 1 and 2 are all set.
      const GLuint upTo = (bit << 1) - 1;
      setting.testEnabled = true;
      setting.writeMask = 0;
      setting.func = GL_EQUAL;
      setting.reference = static_cast<int>(upTo);
      setting.funcMask = upTo;
      setting.failOp = GL_KEEP;
      break;
    }
  }
  if (setting.testEnabled)
    glEnable(GL_STENCIL_TEST);
  else
    glDisable(GL_STENCIL_TEST);
  // Must precede the clear, because glClear changes only the stencil bits the mask lets through.
  glStencilMask(setting.writeMask);
  if (setting.clearStencil) {
    glClearStencil(setting.clearValue);
    glClear(GL_STENCIL_BUFFER_BIT);
  }
  if (setting.testEnabled) {
    glStencilFunc(setting.func, setting.reference, setting.funcMask);
    glStencilOp(setting.failOp, GL_KEEP, GL_KEEP);
  }
  const GLboolean color = setting.colorWrite ? GL_TRUE : GL_FALSE;
  glColorMask(color, color, color, color);
  if (recorder_) recorder_->stencilSet(setting);
}

// `rect` is in design units of the current target; GL wants framebuffer pixels, so it is scaled
// and moved by the current viewport.
void GLRenderer::applyScissor(bool enabled, const Rect& rect) {
  clearColorIfPending(false);
  scissorEnabled_ = enabled;
  if (!enabled) {
    glDisable(GL_SCISSOR_TEST);
    if (recorder_) recorder_->scissorSet(false, 0, 0, 0, 0);
    return;
  }
  const float sx =
      currentDesignSize_.width > 0.f ? currentViewport_.size.width / currentDesignSize_.width : 1.f;
  const float sy = currentDesignSize_.height > 0.f
                       ? currentViewport_.size.height / currentDesignSize_.height
                       : 1.f;
  // Edges are rounded, not sizes, so neighbouring rectangles meet without a gap or overlap. At
  // scale 1.5, a rectangle from 3 to 10 becomes 5 to 15, and one starting at 10 begins at pixel
  // 15.
  const long x0 = std::lround(currentViewport_.origin.x + rect.getMinX() * sx);
  const long y0 = std::lround(currentViewport_.origin.y + rect.getMinY() * sy);
  const long x1 = std::lround(currentViewport_.origin.x + rect.getMaxX() * sx);
  const long y1 = std::lround(currentViewport_.origin.y + rect.getMaxY() * sy);
  glEnable(GL_SCISSOR_TEST);
  // GL rejects negative sizes, so an inverted rectangle becomes an empty one that clips
  // everything.
  glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0),
            static_cast<GLsizei>(std::max(0L, x1 - x0)),
            static_cast<GLsizei>(std::max(0L, y1 - y0)));
  if (recorder_)
    recorder_->scissorSet(true, static_cast<int>(x0), static_cast<int>(y0),
                          static_cast<int>(std::max(0L, x1 - x0)),
                          static_cast<int>(std::max(0L, y1 - y0)));
}

void GLRenderer::runCustomCommand(const std::function<void()>& command) {
  // Clearing after the command would erase what it drew.
  clearColorIfPending(false);
  command();
  if (recorder_) recorder_->customCommandRun();
  // The command may have changed any GL state, so the mirrored values are dropped and the viewport
  // is set again.
  invalidateState();
  setViewportPixels(currentViewport_);
}

void GLRenderer::bindRenderTarget(std::uint32_t target, const Size& size, bool clearFirst,
                                  const Color4F& clear) {
  clearColorIfPending(false);
  GLuint framebuffer = 0;
  if (target != 0) {
    auto it = targets_.find(target);
    framebuffer = it == targets_.end() ? 0 : it->second.framebuffer;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (recorder_) recorder_->targetBound(framebuffer, clearFirst, clear);
  // For a target the viewport has this same size, so applyScissor works with a scale of 1. Going
  // back to the frame brings back the scale between design size and frame viewport.
  currentDesignSize_ = size;
  if (target == 0)
    setViewportPixels(frameViewport_);
  else
    setViewportPixels({0.f, 0.f, size.width, size.height});
  if (clearFirst) {
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // A preceding TEST leaves the stencil mask at 0, which would turn the stencil clear into
    // nothing.
    glStencilMask(0xFF);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
}

// ---- read-back --------------------------------------------------------------------------------

bool GLRenderer::captureFrame(Image& out) {
  clearColorIfPending(false);
  const int x = static_cast<int>(std::lround(frameViewport_.origin.x));
  const int y = static_cast<int>(std::lround(frameViewport_.origin.y));
  const int w = static_cast<int>(std::lround(frameViewport_.size.width));
  const int h = static_cast<int>(std::lround(frameViewport_.size.height));
  if (w <= 0 || h <= 0) return false;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows start at the bottom; images start at the top. The frame is shown opaque.
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  // With three rows, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  std::vector<std::uint8_t> flipped(pixels.size());
  for (int r = 0; r < h; ++r)
    std::memcpy(flipped.data() + row * static_cast<std::size_t>(r),
                pixels.data() + row * static_cast<std::size_t>(h - 1 - r), row);
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  return out.initWithRawData(flipped.data(), w, h, true);
}

// Reads from the framebuffer bound at the moment, with y counted from the bottom. The result stays
// all zero if GL refuses the read.
Color4B GLRenderer::readPixel(int x, int y) {
  clearColorIfPending(false);
  std::uint8_t p[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2], p[3]};
}

bool GLRenderer::saveScreenshot(const std::string& path) {
  Image image;
  return captureFrame(image) && image.saveToFile(path);
}

// ---- GraphicsDevice ---------------------------------------------------------------------------

std::uint32_t GLRenderer::createTexture(int width, int height, const std::uint8_t* rgba,
                                        TextureFilter filter) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  if (!texture) return 0;
  bindTexture(0, texture);
  // Rows are read tightly packed, width * 4 bytes each.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, toGLFilter(filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, toGLFilter(filter));
  // Any size is allowed in GL ES 2 only with clamping and without mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Registered here so that deleteTexture accepts the name and the destructor can free it.
  textures_.insert(texture);
  return texture;
}

void GLRenderer::updateTexture(std::uint32_t texture, int x, int y, int width, int height,
                               const std::uint8_t* rgba) {
  bindTexture(0, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GLRenderer::setTextureFilter(std::uint32_t texture, TextureFilter filter) {
  bindTexture(0, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, toGLFilter(filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, toGLFilter(filter));
}

void GLRenderer::deleteTexture(std::uint32_t texture) {
  // Names that are not registered are ignored, so deleting one twice does no harm.
  if (!textures_.erase(texture)) return;
  // GL may give a deleted name to a new texture. If the name stayed in the cache, bindTexture
  // would take the new texture for bound already and skip the call.
  for (auto& bound : boundTextures_)
    if (bound == texture) bound = kUnknown;
  GLuint name = texture;
  glDeleteTextures(1, &name);
}

std::uint32_t GLRenderer::createProgram(const std::string& vertexSource,
                                        const std::string& fragmentSource, std::string& log) {
  GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource, log);
  // Compiled even if the vertex shader failed, so the log reports the errors of both.
  GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // Attribute slots take effect at link time, so they must be bound before glLinkProgram.
  glBindAttribLocation(program, kPositionAttribute, "a_position");
  glBindAttribLocation(program, kColorAttribute, "a_color");
  glBindAttribLocation(program, kTexCoordAttribute, "a_texCoord");
  glLinkProgram(program);
  // The shaders stay attached, and GL frees them together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string message(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, message.data());
    log += "link: ";
    log += message.c_str();
    glDeleteProgram(program);
    return 0;
  }
  // The node's texture is always on unit 0.
  const GLint sampler = glGetUniformLocation(program, "u_texture");
  if (sampler >= 0) {
    // glUniform1i works on the current program, so this one is made current and currentProgram_ is
    // told, or useProgram would later trust a wrong value.
    glUseProgram(program);
    glUniform1i(sampler, 0);
    currentProgram_ = program;
  }
  programs_.insert(program);
  return program;
}

void GLRenderer::deleteProgram(std::uint32_t program) {
  if (!programs_.erase(program)) return;
  // A later program may get the same name; with the old entry left in place, applyUniforms would
  // believe its projection was already set.
  uniformCache_.erase(program);
  if (currentProgram_ == program) currentProgram_ = kUnknown;
  glDeleteProgram(program);
}

int GLRenderer::getUniformLocation(std::uint32_t program, const std::string& name) {
  return glGetUniformLocation(program, name.c_str());
}

// Builds a framebuffer that draws into `texture`, with its own stencil storage so that masks work
// there too. The framebuffer's name is the target's id; 0 means failure.
std::uint32_t GLRenderer::createRenderTarget(std::uint32_t texture, int width, int height) {
  Target target;
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glGenRenderbuffers(1, &target.stencil);
  glBindRenderbuffer(GL_RENDERBUFFER, target.stencil);
  // With the extension, one renderbuffer holds depth and stencil and is attached to both points;
  // without it, the target has a stencil only.
  if (packedDepthStencil_) {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.stencil);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.stencil);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteRenderbuffers(1, &target.stencil);
    return 0;
  }
  targets_[target.framebuffer] = target;
  return target.framebuffer;
}

// Frees the framebuffer and its stencil storage; the colour texture is not deleted with them.
void GLRenderer::deleteRenderTarget(std::uint32_t id) {
  auto it = targets_.find(id);
  if (it == targets_.end()) return;
  glDeleteFramebuffers(1, &it->second.framebuffer);
  glDeleteRenderbuffers(1, &it->second.stencil);
  targets_.erase(it);
}

}  // namespace engine
