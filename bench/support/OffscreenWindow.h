#pragma once

#include <string>

struct SDL_Window;

namespace bench {

// A hidden window with a GL ES 2 context, on SDL's offscreen video driver unless another one is
// asked for (Mesa's software GL on a machine without a GPU): what every drawing benchmark draws
// into. Closing it (the destructor) ends SDL too.
class OffscreenWindow {
 public:
  OffscreenWindow() = default;
  OffscreenWindow(const OffscreenWindow&) = delete;
  OffscreenWindow& operator=(const OffscreenWindow&) = delete;
  ~OffscreenWindow();

  // Opens it at width x height pixels with its context current; false, with the reason in
  // error(), when there is no GL ES 2.
  bool open(int width, int height);
  const std::string& error() const { return error_; }
  SDL_Window* window() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdlStarted_ = false;
  std::string error_;
};

}  // namespace bench
