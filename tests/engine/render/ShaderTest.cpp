/*
 * Checks custom shader programs on sprites: building them from files and strings, refusing broken
 * ones, and feeding them uniforms and extra textures through GLProgramState. The drawing tests put
 * small one-colour textures on the screen and compare captured pixels with values worked out from
 * the shader's arithmetic. The last test asks the ShaderCache for its built-in programs without a
 * GL fixture.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Sprite.h"
#include "engine/render/null/NullRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace engine::test {
namespace {

using tessaroam::test::TestEnvironment;

// A fragment shader written against the documented interface of the built-in vertex shader.
constexpr const char* kGreyScale = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  vec4 c = texture2D(u_texture, v_texCoord) * v_color;
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

// Multiplies by a per-sprite colour uniform.
constexpr const char* kTint = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_tint;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color * u_tint;
}
)";

class ShaderTest : public GLFixture {
 protected:
  // The stream is a temporary, so the file is closed and fully written at the end of that
  // statement, before the caller opens the path.
  std::string writeShader(const std::string& name, const std::string& source) {
    const auto path = (TestEnvironment::makeTempDir("shaders") / name).string();
    std::ofstream(path) << source;
    return path;
  }
  // Scaled by 4, an 8-pixel texture covers 32 points, so sprites placed 60 apart leave a gap of 28
  // and do not overlap. The scene keeps the sprite; the caller gets a plain pointer.
  Sprite* addSprite(Texture2D* texture, float x, float y) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(x, y);
    s->setScale(4.f);
    scene()->addChild(s);
    return s;
  }
};

TEST_F(ShaderTest, AFragmentFileWithTheBuiltInVertexShaderDrawsTheEffect) {
  // No precision line: the program adds the default one so GL ES accepts it.
  GLProgram* program = GLProgram::createWithFragmentFilename(writeShader("grey.fsh", kGreyScale));
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(program->isLinked()) << program->getLog();
  auto texture = solidTexture(8, 8, Color4B{255, 0, 0, 255});
  addSprite(texture.get(), 60, 100);
  Sprite* grey = addSprite(texture.get(), 200, 100);
  grey->setGLProgramState(GLProgramState::getOrCreateWithGLProgram(program));
  const Image frame = render();
  EXPECT_TRUE(near(at(frame, 60, 100), Color4B::RED, 2));
  // Red through the grey weights: 0.299 × 255 is about 76 in each channel.
  EXPECT_TRUE(near(at(frame, 200, 100), {76, 76, 76, 255}, 3)) << str(at(frame, 200, 100));
  // Back to the standard program: colour again.
  grey->setGLProgramState(nullptr);
  EXPECT_TRUE(near(at(render(), 200, 100), Color4B::RED, 2));
}

TEST_F(ShaderTest, UnreadableOrBrokenShadersGiveNoProgram) {
  EXPECT_EQ(GLProgram::createWithFragmentFilename("no/such/shader.fsh"), nullptr);
  GLProgram* broken =
      GLProgram::createWithFragmentFilename(writeShader("broken.fsh", "void main() { oops }"));
  EXPECT_EQ(broken, nullptr);
  // Made by hand because the create functions return null on failure, and with that the log is out
  // of reach. Whoever calls new also has to release().
  auto* program = new GLProgram();
  EXPECT_FALSE(program->init(ShaderCache::defaultVertexShader(), "void main() {"));
  EXPECT_NE(program->getLog().find("fragment"), std::string::npos) << program->getLog();
  program->release();
}

TEST_F(ShaderTest, EachSpriteDrawsWithItsOwnUniformValues) {
  GLProgram* program = GLProgram::createWithByteArrays(ShaderCache::defaultVertexShader(), kTint);
  ASSERT_NE(program, nullptr) << "tint shader";
  auto texture = solidTexture(8, 8, Color4B::WHITE);
  // Two states over one program: the uniform values belong to the state, so the sprites share the
  // program and still differ in tint.
  GLProgramState* red = GLProgramState::create(program);
  red->setUniformVec4("u_tint", 1.f, 0.f, 0.f, 1.f);
  GLProgramState* blue = GLProgramState::create(program);
  blue->setUniformVec4("u_tint", 0.f, 0.f, 1.f, 1.f);
  addSprite(texture.get(), 60, 100)->setGLProgramState(red);
  addSprite(texture.get(), 120, 100)->setGLProgramState(blue);
  addSprite(texture.get(), 180, 100)->setGLProgramState(red);
  Image frame = render();
  EXPECT_TRUE(near(at(frame, 60, 100), Color4B::RED, 2));
  EXPECT_TRUE(near(at(frame, 120, 100), Color4B::BLUE, 2));
  EXPECT_TRUE(near(at(frame, 180, 100), Color4B::RED, 2));
  // The second red sprite touches nothing blue: it joins the first one's call.
  EXPECT_EQ(renderer_->getFrameStats().drawCalls, 2u);
  // A changed value shows in the next frame.
  red->setUniformVec4("u_tint", 0.f, 1.f, 0.f, 1.f);
  // No sprite is given its state again; the changed value is picked up when the frame is drawn.
  frame = render();
  EXPECT_TRUE(near(at(frame, 60, 100), Color4B::GREEN, 2));
  EXPECT_TRUE(near(at(frame, 120, 100), Color4B::BLUE, 2));
}

TEST_F(ShaderTest, ATextureUniformSamplesItsOwnUnit) {
  constexpr const char* kMix = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord).a;
}
)";
  GLProgram* program = GLProgram::createWithByteArrays(ShaderCache::defaultVertexShader(), kMix);
  ASSERT_NE(program, nullptr);
  auto texture = solidTexture(8, 8, Color4B::GREEN);
  // The shader reads only the mask's alpha, and 255 × 128 / 255 gives the 128 expected below. If
  // u_mask read the sprite's own texture, alpha would be 255 and the green would stay full.
  auto mask = solidTexture(8, 8, Color4B{0, 0, 0, 128});
  GLProgramState* state = GLProgramState::create(program);
  state->setUniformTexture("u_mask", mask.get());
  addSprite(texture.get(), 100, 100)->setGLProgramState(state);
  EXPECT_TRUE(near(at(render(), 100, 100), {0, 128, 0, 255}, 2));
}

// A plain TEST has no fixture to clean up after it, so it destroys the cache itself at the end.
TEST(ShaderCacheWithoutDevice, BuiltInProgramsExistByNameWithTheirSources) {
  for (const char* name :
       {ShaderCache::POSITION_TEXTURE_COLOR, ShaderCache::POSITION_COLOR,
        ShaderCache::POSITION_TEXTURE_ALPHA_TEST, ShaderCache::POSITION_TEXTURE_GREY_SCALE}) {
    GLProgram* program = ShaderCache::getInstance()->getGLProgram(name);
    ASSERT_NE(program, nullptr) << name;
    EXPECT_NE(program->getVertexSource().find("u_projection"), std::string::npos) << name;
  }
  EXPECT_EQ(ShaderCache::getInstance()->getGLProgram("nonexistent"), nullptr);
  EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("nonexistent"), nullptr);
  ShaderCache::destroyInstance();
}

}  // namespace
}  // namespace engine::test
