/*
 * Keeps one process-wide name and title behind a mutex, filled from the executable's name on first
 * use.
 */
#include "engine/base/ProgramName.h"

#include <errno.h>

#include <mutex>
#include <utility>

namespace engine {

namespace {

std::mutex gMutex;

ProgramName& stored() {
  static ProgramName program = [] {
    // glibc's short invocation name: the executable's file name without its folder.
    std::string name = program_invocation_short_name ? program_invocation_short_name : "";
    if (name.empty()) name = "program";
    return ProgramName{name, name};
  }();
  return program;
}

}  // namespace

void setProgramName(ProgramName program) {
  std::lock_guard<std::mutex> lock(gMutex);
  ProgramName& current = stored();
  if (!program.name.empty()) current.name = std::move(program.name);
  // Runs after the name is updated, so {"tessaroam", ""} sets both to "tessaroam"; an empty name
  // keeps the old one.
  current.title = program.title.empty() ? current.name : std::move(program.title);
}

const ProgramName& programName() {
  std::lock_guard<std::mutex> lock(gMutex);
  return stored();
}

}  // namespace engine
