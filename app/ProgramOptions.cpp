#include "app/ProgramOptions.h"

#include <sys/stat.h>

#include <charconv>
#include <cstring>

#include "host/desktop/AdsSimulatorSettings.h"

namespace tessaroam {

namespace {

bool parsePositive(const std::string& text, int& out) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return false;
  out = value;
  return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
  auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return parsePositive(text.substr(0, x), width) && parsePositive(text.substr(x + 1), height) &&
         width <= 16384 && height <= 16384;
}

}  // namespace

std::string programUsage() {
  return "Usage: tessaroam [options]\n"
         "\n"
         "  --size WxH          window size in pixels (default: a phone-shaped window that fits\n"
         "                      the screen)\n"
         "  --headless          render offscreen, without a window or sound device\n"
         "  --frames N          stop after N frames, stepped at a fixed 1/60 s\n"
         "  --screenshot FILE   write the last frame as a PNG (with --frames)\n"
         "  --data-dir DIR      where progress and settings are kept\n"
         "                      (default: $XDG_DATA_HOME/tessaroam)\n"
         "  --resources DIR     the generated resource tree (default: next to the program)\n"
         "  --script FILE       play a scripted input session (with --frames): lines like\n"
         "                      'at 240 tap 360 640', 'at 300 key back',\n"
         "                      'at 250 wheel 360 640 2', 'at 310 screenshot shot.png',\n"
         "                      'at 310 dump scene.json'\n"
         "  --script -          the same, read from standard input as it arrives: a headless\n"
         "                      run waits for the next line until 'quit' or the end of input\n"
         "  --puzzle ID         open that puzzle straight after the splash (it must be\n"
         "                      playable: known, not coming soon, unlocked)\n"
         "  --difficulty D      with --puzzle: easy, normal or hard (default: easy)\n"
         "  --ads SETTINGS      the advert simulator's settings over the configured ones:\n"
         "                      fill=0..1, failure=0..1, delay=S (or delay_min, delay_max),\n"
         "                      video=S, countdown=S, refresh=S, seed=N, comma-separated,\n"
         "                      like fill=1,delay=0,video=2\n"
         "  --showcase          show the engine's showcase scene instead of the game\n"
         "  --help              this text\n";
}

std::optional<ProgramOptions> parseProgramOptions(int argc, const char* const argv[],
                                                  std::string& error) {
  ProgramOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--showcase") {
      options.showcase = true;
    } else if (arg == "--frames") {
      const char* v = value("--frames");
      if (!v) return std::nullopt;
      if (!parsePositive(v, options.frames)) {
        error = "--frames needs a positive whole number, not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (arg == "--size") {
      const char* v = value("--size");
      if (!v) return std::nullopt;
      if (!parseSize(v, options.width, options.height)) {
        error = "--size needs WIDTHxHEIGHT in pixels, like 720x1280, not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (arg == "--screenshot") {
      const char* v = value("--screenshot");
      if (!v) return std::nullopt;
      options.screenshotPath = v;
    } else if (arg == "--data-dir") {
      const char* v = value("--data-dir");
      if (!v) return std::nullopt;
      options.dataDir = v;
    } else if (arg == "--script") {
      const char* v = value("--script");
      if (!v) return std::nullopt;
      options.scriptPath = v;
    } else if (arg == "--puzzle") {
      const char* v = value("--puzzle");
      if (!v) return std::nullopt;
      options.puzzleId = v;
    } else if (arg == "--difficulty") {
      const char* v = value("--difficulty");
      if (!v) return std::nullopt;
      options.difficulty = v;
      if (options.difficulty != "easy" && options.difficulty != "normal" &&
          options.difficulty != "hard") {
        error = "--difficulty needs easy, normal or hard, not '" + options.difficulty + "'";
        return std::nullopt;
      }
    } else if (arg == "--ads") {
      const char* v = value("--ads");
      if (!v) return std::nullopt;
      host::desktop::AdsSimulatorSettings probe;
      if (auto problem = probe.applyOverrides(v)) {
        error = "--ads: " + *problem;
        return std::nullopt;
      }
      options.ads = v;
    } else if (arg == "--resources") {
      const char* v = value("--resources");
      if (!v) return std::nullopt;
      options.resourceDir = v;
    } else {
      error = "unknown option '" + arg + "' (try --help)";
      return std::nullopt;
    }
  }
  if (!options.difficulty.empty() && options.puzzleId.empty()) {
    error = "--difficulty goes with --puzzle ID";
    return std::nullopt;
  }
  if (!options.puzzleId.empty() && options.difficulty.empty()) options.difficulty = "easy";
  if (!options.puzzleId.empty() && options.showcase) {
    error = "--puzzle opens a puzzle of the game, not of the showcase";
    return std::nullopt;
  }
  if (!options.dataDir.empty()) {
    // A file there would take every save with it, silently; a folder still to be made is fine.
    struct stat st;
    if (::stat(options.dataDir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
      error = "--data-dir needs a folder, and '" + options.dataDir + "' is not one";
      return std::nullopt;
    }
  }
  if (!options.scriptPath.empty() && options.scriptPath != "-" && options.frames < 0) {
    error = "--script needs --frames N: scripted sessions run at fixed steps";
    return std::nullopt;
  }
  if (!options.screenshotPath.empty() && options.frames < 0) {
    error = "--screenshot needs --frames N to know which frame to capture";
    return std::nullopt;
  }
  return options;
}

}  // namespace tessaroam
