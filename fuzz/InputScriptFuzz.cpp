// Scripted input sessions as a player or a test writes them.
#include "app/InputScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto script = tessaroam::InputScript::parse(fuzz::text(data, size), error);
  if (script) (void)script->lastFrame();
  return 0;
}
