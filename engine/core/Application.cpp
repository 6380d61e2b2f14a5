/*
 * Keeps a pointer to the most recently constructed application, and the requested context
 * attributes as one process-wide value.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {
Application* gApplication = nullptr;
GLContextAttrs gContextAttrs;
}  // namespace

Application::Application() { gApplication = this; }

Application::~Application() {
  // A newer application may have replaced this one; its registration stays.
  if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { gContextAttrs = attrs; }

GLContextAttrs Application::getGLContextAttrs() { return gContextAttrs; }

}  // namespace engine
