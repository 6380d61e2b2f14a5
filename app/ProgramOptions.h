#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessaroam {

// What the command line asks of the program.
struct ProgramOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  // Show the engine's showcase scene instead of the game.
  bool showcase = false;
  int frames = -1;
  int width = 0;
  int height = 0;
  std::string screenshotPath;
  std::string dataDir;
  std::string resourceDir;
  // A scripted input session (see InputScript.h); "-" reads it from standard input as it
  // arrives (see ScriptConversation.h).
  std::string scriptPath;
  // A puzzle to open straight after the splash, and its difficulty ("easy", "normal", "hard").
  std::string puzzleId;
  std::string difficulty;
  // The advert simulator's settings over the plug-in configuration's ("fill=1,delay=0,video=2");
  // checked while parsing.
  std::string ads;
};

// Parses argv; on a malformed command line returns nothing and puts the reason in `error`.
std::optional<ProgramOptions> parseProgramOptions(int argc, const char* const argv[],
                                                  std::string& error);

// One documented option: what --help and the manual page both list, in this order.
struct ProgramOptionDoc {
  const char* name;      // "--size"
  const char* argument;  // "WxH"; "" for a switch
  const char* help;      // running text; the formatters wrap it
};
const std::vector<ProgramOptionDoc>& programOptionTable();

// The text printed by --help.
std::string programUsage();

// The text printed by --version: "tessaroam 0.1.0".
std::string programVersion();

// The manual page tessaroam(6) in roff, written from the same table as --help.
std::string programManPage();

}  // namespace tessaroam
