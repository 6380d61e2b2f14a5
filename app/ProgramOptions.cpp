/*
 * Reads the command line into ProgramOptions and formats the help, version and manual texts. Both
 * formatters walk one option table, but the parser has its own chain of comparisons, so a new
 * option needs an entry in the table and a branch in the parser. Parsing has two stages: the loop
 * takes the arguments from left to right, and the tests after it judge combinations, which lets
 * related options come in either order. The first problem found ends the parse.
 */
#include "app/ProgramOptions.h"

#include <sys/stat.h>

#include <charconv>
#include <cstring>

#include "host/desktop/AdsSimulatorSettings.h"

namespace tessaroam {

namespace {

// Accepts the text only if the number fills it: from_chars skips no leading space or plus sign and
// stops at the first non-digit, so '60s' fails the end test. A number too large for int sets ec.
// On failure out keeps its old value.
bool parsePositive(const std::string& text, int& out) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return false;
  out = value;
  return true;
}

// Splits at the first x, so '720x1280' gives 720 and 1280, while '720x1280x2' fails on its second
// part, '1280x2'. Sides up to and including 16384 pass. The width may already be written when the
// height fails, so callers must not use either after false.
bool parseSize(const std::string& text, int& width, int& height) {
  auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return parsePositive(text.substr(0, x), width) && parsePositive(text.substr(x + 1), height) &&
         width <= 16384 && height <= 16384;
}

}  // namespace

const std::vector<ProgramOptionDoc>& programOptionTable() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. --script has two entries, one for each kind of argument, though the parser handles both
  // in one branch.
  static const std::vector<ProgramOptionDoc> table = {
      {"--size", "WxH",
       "window size in pixels, for a phone or a tablet shape (default: the size the window was "
       "left at, or a phone-shaped window that fits the screen)"},
      {"--headless", "", "render offscreen, without a window or sound device"},
      {"--frames", "N", "stop after N frames, stepped at a fixed 1/60 s"},
      {"--screenshot", "FILE", "write the last frame as a PNG (with --frames)"},
      {"--data-dir", "DIR",
       "where progress and settings are kept (default: $XDG_DATA_HOME/tessaroam, else "
       "~/.local/share/tessaroam)"},
      {"--resources", "DIR",
       "the generated resource tree (default: resources/ next to the program, else "
       "../share/tessaroam/ from the program's folder)"},
      {"--script", "FILE",
       "play a scripted input session (with --frames): lines like 'at 240 tap 360 640', "
       "'at 300 key back', 'at 250 wheel 360 640 2', 'at 310 screenshot shot.png', "
       "'at 310 dump scene.json'"},
      {"--script", "-",
       "the same, read from standard input as it arrives: a headless run waits for the next "
       "line until 'quit' or the end of input"},
      {"--puzzle", "ID",
       "open that puzzle straight after the splash (it must be playable: known, not coming "
       "soon, unlocked)"},
      {"--difficulty", "D", "with --puzzle: easy, normal or hard (default: easy)"},
      {"--ads", "SETTINGS",
       "the advert simulator's settings over the configured ones: fill=0..1, failure=0..1, "
       "delay=S (or delay_min, delay_max), video=S, countdown=S, open=S, refresh=S, seed=N, "
       "comma-separated, like fill=1,delay=0,video=2"},
      {"--showcase", "", "show the engine's showcase scene instead of the game"},
      {"--version", "", "the program's name and version"},
      {"--help", "", "this text"},
  };
  return table;
}

std::string programVersion() { return std::string("tessaroam ") + TESSAROAM_VERSION + "\n"; }

// Each option's text is wrapped greedily: a word goes on the current line if it fits, else it
// starts the next one.
std::string programUsage() {
  // Options on the left, their text in a column from 22 wrapped at 78.
  constexpr std::size_t kColumn = 22;
  constexpr std::size_t kWidth = 78;
  std::string out = "Usage: tessaroam [options]\n\n";
  for (const auto& option : programOptionTable()) {
    std::string head = std::string("  ") + option.name;
    if (*option.argument) head += std::string(" ") + option.argument;
    // A head of up to 20 characters is padded to the column, leaving a gap of at least two: '
    // --screenshot FILE' has 19 and gets 3 spaces. A longer head takes a line of its own, which
    // also keeps the unsigned subtraction from wrapping round.
    std::string line = head.size() + 2 > kColumn ? head + "\n" + std::string(kColumn, ' ')
                                                 : head + std::string(kColumn - head.size(), ' ');
    std::size_t used = kColumn;
    const std::string text = option.help;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t next = text.find(' ', at);
      // The last word has no space after it. Ending it at the text's end puts at one past the size
      // below, which stops the loop.
      if (next == std::string::npos) next = text.size();
      const std::string word = text.substr(at, next - at);
      // used > kColumn means the line already holds a word. At 70 used, a word of 7 letters ends
      // exactly at 78 and stays, and one of 8 moves down. A word too long for any line is put at
      // the column unbroken, with no empty line before it.
      if (used > kColumn && used + 1 + word.size() > kWidth) {
        line += "\n" + std::string(kColumn, ' ');
        used = kColumn;
      } else if (used > kColumn) {
        line += ' ';
        ++used;
      }
      line += word;
      used += word.size();
      at = next + 1;
    }
    out += line + "\n";
  }
  out +=
      "\nIn the window: F11 or Alt+Enter switches full screen, Escape or Backspace is\n"
      "the back key and the mouse wheel pinches. The window's size and place are\n"
      "remembered.\n";
  return out;
}

namespace {

// Text as roff shows it: backslashes and hyphens kept literal, no line read as a request.
std::string roff(const std::string& text) {
  // '--size' comes out as '\-\-size'. A plain hyphen may be set as a typographic one, which would
  // spoil an option copied from the page.
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // roff reads a line that starts with a dot or an apostrophe as a request; the zero-width \& in
  // front prevents that. Only the start of the text is checked, so a table entry must not contain
  // a line break.
  if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace

// The fixed parts are written directly as roff source, with their escapes in place, and only the
// table's strings go through roff(). Requests count only at the start of a line, so every piece
// must end with a newline.
std::string programManPage() {
  std::string out;
  out += ".TH TESSAROAM 6 \"\" \"tessaroam " + std::string(TESSAROAM_VERSION) + "\" \"Games\"\n";
  out += ".SH NAME\ntessaroam \\- a casual picture\\-puzzle game on a world map\n";
  out += ".SH SYNOPSIS\n.B tessaroam\n[\\fIoptions\\fR]\n";
  out +=
      ".SH DESCRIPTION\n"
      "You roam a world map on which every puzzle stands as a marker. Tap one, pick a "
      "difficulty, and drag the missing pieces of its picture from a scrolling tray onto the "
      "board. Finishing a picture earns its star.\n"
      ".PP\n"
      "The mouse is a finger and the mouse wheel pinches. Escape or Backspace is the back key. "
      "F11 or Alt+Enter switches full screen. The window may be resized; its size and place "
      "are remembered for the next start. Closing the window leaves the game; progress is kept "
      "as it is made.\n";
  out += ".SH OPTIONS\n";
  for (const auto& option : programOptionTable()) {
    // .TP takes the next line as the tag and what follows as its indented text, so the option and
    // its help must be on separate lines.
    out += ".TP\n\\fB" + roff(option.name) + "\\fR";
    if (*option.argument) out += std::string(" \\fI") + roff(option.argument) + "\\fR";
    out += "\n" + roff(option.help) + "\n";
  }
  out +=
      ".SH FILES\n"
      ".TP\n.I $XDG_DATA_HOME/tessaroam/\n"
      "Progress, settings and the remembered window (UserDefault.sqlite), and damaged stores "
      "set aside. Without XDG_DATA_HOME: ~/.local/share/tessaroam/. Moving the folder away "
      "starts the game afresh and keeps the old progress.\n"
      ".TP\n.I ../share/tessaroam/\n"
      "The packaged pictures, sounds and data, found from the program's own folder; their "
      "fonts' licences are in ../share/doc/tessaroam/.\n";
  out +=
      ".SH EXIT STATUS\n"
      "0 when the game was left or the run ended as asked; 1 when it could not run or a "
      "scripted session failed; 2 for a command line it cannot follow or a missing resource "
      "folder.\n";
  return out;
}

std::optional<ProgramOptions> parseProgramOptions(int argc, const char* const argv[],
                                                  std::string& error) {
  ProgramOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Advances the loop's own i, so the value is not read again as an option. It takes the next
    // argument whatever it looks like, which is how '--script -' gets its dash.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    // Does not end the parse: a malformed argument after --help still gives an error.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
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
      // The settings are applied to a throwaway object just to find mistakes at start-up; the
      // options keep the text itself.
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
  // The default waits until the loop is over, because --difficulty may come after --puzzle. From
  // here on the difficulty is set exactly when a puzzle is named.
  if (!options.puzzleId.empty() && options.difficulty.empty()) options.difficulty = "easy";
  if (!options.puzzleId.empty() && options.showcase) {
    error = "--puzzle opens a puzzle of the game, not of the showcase";
    return std::nullopt;
  }
  if (!options.dataDir.empty()) {
    // A file there would take every save with it, silently; a folder still to be made is fine.
    struct stat st;
    // stat follows symbolic links, so a link to a folder passes. When stat fails, for whatever
    // reason, the path is accepted here.
    if (::stat(options.dataDir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
      error = "--data-dir needs a folder, and '" + options.dataDir + "' is not one";
      return std::nullopt;
    }
  }
  // frames is negative only if --frames was not given, as parsePositive stores nothing below 1.
  // Standard input is exempt because such a session can end with 'quit' or the end of input.
  if (!options.scriptPath.empty() && options.scriptPath != "-" && options.frames < 0) {
    error = "--script needs --frames N: scripted sessions run at fixed steps";
    return std::nullopt;
  }
  // This holds for '--script -' too: a script from standard input may run without --frames, but
  // not together with --screenshot.
  if (!options.screenshotPath.empty() && options.frames < 0) {
    error = "--screenshot needs --frames N to know which frame to capture";
    return std::nullopt;
  }
  return options;
}

}  // namespace tessaroam
