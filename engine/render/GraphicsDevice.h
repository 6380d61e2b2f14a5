#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class TextureFilter { LINEAR, NEAREST };

// The GPU objects the engine creates, behind an interface so that textures, programs and render
// targets are plain engine objects and only render/gl talks to OpenGL. Handles are non-zero;
// 0 means "none". All calls happen on the main thread, with the device's context current.
//
// At most one device is current: the GL renderer installs itself when it is created and
// uninstalls itself when destroyed. Without a device (logic-only runs with the null renderer)
// textures and programs keep their descriptions and simply own no handles.
class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;
  static GraphicsDevice* current();

  // `rgba` is premultiplied RGBA8, rows from the top, tightly packed; may be null (undefined
  // content, for render targets).
  virtual std::uint32_t createTexture(int width, int height, const std::uint8_t* rgba,
                                      TextureFilter filter) = 0;
  virtual void updateTexture(std::uint32_t texture, int x, int y, int width, int height,
                             const std::uint8_t* rgba) = 0;
  virtual void setTextureFilter(std::uint32_t texture, TextureFilter filter) = 0;
  virtual void deleteTexture(std::uint32_t texture) = 0;

  // Compiles and links; 0 on failure with the compiler's words in `log`. Attribute locations
  // are bound before linking (see ShaderCache.h for the names).
  virtual std::uint32_t createProgram(const std::string& vertexSource,
                                      const std::string& fragmentSource, std::string& log) = 0;
  virtual void deleteProgram(std::uint32_t program) = 0;
  // -1 when the program has no active uniform of that name.
  virtual int getUniformLocation(std::uint32_t program, const std::string& name) = 0;

  // An offscreen target drawing into `texture` (with its own stencil buffer).
  virtual std::uint32_t createRenderTarget(std::uint32_t texture, int width, int height) = 0;
  virtual void deleteRenderTarget(std::uint32_t target) = 0;

 protected:
  // Makes `device` current (or none). Installing a device asks every resource to rebuild its
  // handles; uninstalling makes them forget theirs.
  static void install(GraphicsDevice* device);
  static void uninstall(GraphicsDevice* device);
};

// An object owning device handles. When the device goes away (or its context is lost) the
// object forgets its handles without touching the device; when a device is current again it
// rebuilds them from what it kept (file path, pixels, shader sources).
class DeviceResource {
 public:
  DeviceResource();
  virtual ~DeviceResource();
  DeviceResource(const DeviceResource&) = delete;
  DeviceResource& operator=(const DeviceResource&) = delete;

  // The handles are invalid: drop them, do not call the device.
  virtual void releaseDeviceObjects() = 0;
  // A device is current: create the handles again.
  virtual void restoreDeviceObjects() = 0;

  // Over every live resource, in order of creation.
  static void releaseAll();
  static void restoreAll();
  static std::size_t liveCount();

 private:
  DeviceResource* prev_ = nullptr;
  DeviceResource* next_ = nullptr;
};

}  // namespace engine
