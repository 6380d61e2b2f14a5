#include "app/NativeStart.h"

#include <cstdio>
#include <memory>

#include "app/AppDelegate.h"

namespace {
std::unique_ptr<AppDelegate> gDelegate;
}  // namespace

AppDelegate* nativeStart() {
  // The desktop's system log for a program started from a terminal is its error stream.
  std::fprintf(stderr, "D/main: native start: creating the application delegate\n");
  std::unique_ptr<AppDelegate> previous = std::move(gDelegate);
  gDelegate = std::make_unique<AppDelegate>();
  previous.reset();
  return gDelegate.get();
}

AppDelegate* getApplicationDelegate() { return gDelegate.get(); }

void releaseApplicationDelegate() { gDelegate.reset(); }
