#pragma once

#include <string>

namespace engine {

// Who the program is, as the application names it at start: `name` for files, folders and
// diagnostics ("tessaroam"), `title` for people (the window, the HTTP user agent). The engine
// holds no name of its own; until the application sets one, both are the executable's name.
struct ProgramName {
  std::string name;
  std::string title;
};

void setProgramName(ProgramName program);
// Never empty: falls back to the executable's name.
const ProgramName& programName();

}  // namespace engine
