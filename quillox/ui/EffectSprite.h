#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
class EventDispatcher;
class EventListenerCustom;
class GLProgramState;
class Texture2D;
}  // namespace engine

namespace quillox {

class EffectSprite;

// A fragment-shader effect on the engine's position-texture-colour vertex shader. The program
// is rebuilt from its kept source when the graphics context comes back after a loss (the
// renderer's "event_renderer_recreated"), so an effect survives the application going to the
// background.
class Effect : public engine::Ref {
 public:
  // Null when the file cannot be read or the shader does not build.
  static Effect* create(const std::string& fragmentFile);

  Effect();
  ~Effect() override;
  virtual bool init(const std::string& fragmentFile);
  // Called when a sprite takes the effect; effects with per-sprite uniforms set them here.
  virtual void setTarget(EffectSprite* sprite);
  virtual engine::GLProgramState* getGLProgramState() const { return programState_.get(); }
  const std::string& getFragmentSource() const { return fragmentSource_; }

 private:
  void rebuildProgram();

  engine::RefPtr<engine::GLProgramState> programState_;
  std::string fragmentSource_;
  // The dispatcher the listener was registered with, held so that an effect outliving the
  // director still unregisters safely.
  engine::RefPtr<engine::EventDispatcher> dispatcher_;
  engine::RefPtr<engine::EventListenerCustom> rendererRecreatedListener_;
};

// A sprite drawn with an effect instead of its standard program (setEffect), and optionally
// drawn again with further effects below (order < 0) or above (order >= 0) its own draw.
class EffectSprite : public engine::Sprite {
 public:
  // The packaged grey-scale effect the game shows locked or unplayed pictures with.
  static constexpr const char* GREY_SCALE_SHADER = "shaders/example_GreyScale.fsh";

  static EffectSprite* create(const std::string& file);
  static EffectSprite* create(engine::Texture2D* texture);

  EffectSprite() = default;
  ~EffectSprite() override;
  using engine::Sprite::init;
  bool init(const std::string& file) override;
  bool init(engine::Texture2D* texture) override;

  // The effect the sprite itself is drawn with; null goes back to the standard program.
  void setEffect(Effect* effect);
  Effect* getEffect() const { return defaultEffect_.get(); }
  // One more draw of the sprite's quad with `effect`, before (order < 0) or after its own.
  void addEffect(Effect* effect, int order);
  std::size_t getEffectCount() const { return effects_.size(); }

  void draw(engine::Renderer* renderer, const engine::AffineTransform& transform,
            std::uint32_t flags) override;
  // "effect": whether the sprite draws with an effect of its own (greyed out).
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  struct Entry {
    int order;
    engine::RefPtr<Effect> effect;
  };
  void drawWith(engine::Renderer* renderer, const engine::AffineTransform& transform,
                engine::GLProgramState* state);

  std::vector<Entry> effects_;
  engine::RefPtr<Effect> defaultEffect_;
};

}  // namespace quillox
