#include "tools/assetgen/Generate.h"

#include <chrono>

#include "tools/assetgen/contact/ContactSheet.h"
#include "tools/assetgen/fonts/Fonts.h"
#include "tools/assetgen/util/Log.h"

// The build defines these once the UI and skeleton generators are written.
#ifdef ASSETGEN_HAVE_UI
#include "tools/assetgen/ui/UiImages.h"
#endif
#ifdef ASSETGEN_HAVE_SKELETONS
#include "tools/assetgen/skeletons/Skeletons.h"
#endif

namespace assetgen {

bool generateAll(const GenerateOptions& options) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto& root = options.resourceRoot;
  bool ok = true;
  auto step = [&](const char* name, auto&& fn) {
    const auto t0 = Clock::now();
    bool stepOk = fn();
    double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    progress("%s %s in %.1f s", name, stepOk ? "done" : "FAILED", seconds);
    ok = ok && stepOk;
  };
  step("fonts", [&] { return installFonts(root); });
#ifdef ASSETGEN_HAVE_UI
  step("ui images", [&] { return generateUiImages(root); });
#endif
#ifdef ASSETGEN_HAVE_SKELETONS
  step("skeletons", [&] { return generateSkeletons(root); });
#endif
  if (!options.contactSheet.empty()) {
    step("contact sheet", [&] { return writeContactSheet(root, options.contactSheet, {}); });
  }
  progress("all %s in %.1f s", ok ? "done" : "done with errors",
           std::chrono::duration<double>(Clock::now() - start).count());
  return ok;
}

}  // namespace assetgen
