/*
 * Turns a typed request and a picture file into a new entry of the puzzle list plus a cropped PNG.
 * Control runs one way: load the sizes and the existing list, parse the text fields, choose an id
 * and a map place, validate the whole extended list, and only then decode the picture and write.
 * The picture is written before the list, so a failed picture save leaves the list as it was. Each
 * check made here sets `message` before it returns false.
 */
#include "tools/assetgen/importer/AddPuzzle.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/puzzles/PuzzleSource.h"
#include "tools/assetgen/util/Files.h"
#include "tools/assetgen/worldmap/Island.h"

namespace assetgen {

namespace {

// The picture is kept at up to twice the board's size, so a later, larger board still gets
// sharp tiles.
constexpr int kKeepScale = 2;
constexpr int kMinPictureSide = 32;

// The whole text must be one number: "12" passes, while "", " 12", "+12" and "12a" fail. A minus
// sign is accepted, so the caller gets no range check. On "12a" `out` has already become 12 when
// false comes back, so use it only after true.
bool parseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first x, so "4x5" gives 4 rows and 5 columns, and "4x5x6" fails because "5x6" is
// not one number. Only the form is checked: zero and negative counts pass.
bool parseGrid(const std::string& text, int& rows, int& columns) {
  auto x = text.find_first_of("xX");
  return x != std::string::npos && parseInt(text.substr(0, x), rows) &&
         parseInt(text.substr(x + 1), columns);
}

// Takes one more than the highest number in use and does not fill gaps: p01 and p03 give p04. Ids
// that are not a 'p' followed by a number are skipped, and an empty list gives p01.
std::string nextId(const std::vector<PuzzleSource>& puzzles) {
  int highest = 0;
  for (const auto& p : puzzles) {
    int n = 0;
    if (p.id.size() > 1 && p.id[0] == 'p' && parseInt(p.id.substr(1), n)) {
      highest = std::max(highest, n);
    }
  }
  char id[16];
  std::snprintf(id, sizeof id, "p%02d", highest + 1);
  return id;
}

// Any format SDL_image reads (PNG and JPEG among them), as a canvas.
std::optional<draw::Canvas> loadPicture(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return std::nullopt;
  // The conversion gives four bytes per pixel in the order R, G, B, A on any machine, which the
  // row copy below relies on. It returns a new surface, so the loaded one is freed before the null
  // check and leaks on neither path.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return std::nullopt;
  draw::Pixels pixels;
  pixels.width = rgba->w;
  pixels.height = rgba->h;
  pixels.rgba.resize(size_t(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because the surface's pitch may include padding, while the target rows are
  // packed.
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
    std::copy_n(row, size_t(rgba->w) * 4, pixels.rgba.data() + size_t(y) * rgba->w * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return draw::Canvas::fromPixels(pixels);
}

// The largest centred part of the picture with the board's proportions, at most kKeepScale
// times the board's size.
draw::Canvas cropToBoard(const draw::Canvas& src, const BoardSize& board) {
  // Only the side that is too long for the board's shape is cut. For a 3:4 board, a 1000 x 1000
  // picture has ratio 1 > 0.75, so w becomes 750, h stays 1000 and the crop starts at x = 125.
  double target = double(board.width) / board.height;
  int w = src.width(), h = src.height();
  if (double(w) / h > target) {
    w = int(std::lround(h * target));
  } else {
    h = int(std::lround(w / target));
  }
  draw::Canvas cropped = src.crop((src.width() - w) / 2, (src.height() - h) / 2, w, h);
  // Testing the width is enough, since the crop already has the board's proportions. Smaller
  // pictures keep their own size and are not enlarged.
  if (w > board.width * kKeepScale) {
    return cropped.resized(board.width * kKeepScale, board.height * kKeepScale);
  }
  return cropped;
}

}  // namespace

bool addPuzzle(const AddPuzzleRequest& r, std::string& message) {
  const auto listFile = r.artRoot / "puzzles.json";
  BoardSize board;
  MapSize map;
  if (!loadBoardAndMapSize(r.artRoot / "game_config.json", board, map, message)) return false;
  auto puzzles = loadPuzzleSources(listFile, message);
  if (!puzzles) return false;

  PuzzleSource p;
  if (!parseGrid(r.grid, p.rows, p.columns)) {
    message = "--grid must look like 4x5 (cells across x cells down)";
    return false;
  }
  auto kind = parsePuzzleKind(r.type);
  if (!kind) {
    message = "--type must be normal, view_ads or coming_soon";
    return false;
  }
  p.kind = *kind;
  // The default goes in first, and a cost the user typed replaces it for any kind of puzzle.
  p.unlockCost = p.kind == PuzzleKind::ViewAds ? 1 : 0;
  if (!r.unlockCost.empty() && !parseInt(r.unlockCost, p.unlockCost)) {
    message = "--unlock-cost must be a whole number";
    return false;
  }
  p.id = r.id.empty() ? nextId(*puzzles) : r.id;
  p.name = r.name;
  p.subtitle = r.subtitle;
  if (p.name.empty()) {
    message = "--name is required";
    return false;
  }
  // The id names files, so it is checked before anything is written.
  if (!isValidPuzzleId(p.id)) {
    message = "--id may use only letters, digits, '_' and '-'";
    return false;
  }
  std::vector<draw::Point> taken;
  for (const auto& q : *puzzles) taken.push_back({double(q.x), double(q.y)});
  draw::Point place = worldmap::freeMarkerPlace(worldmap::Island(map), taken);
  p.x = int(std::lround(place.x));
  p.y = int(std::lround(place.y));
  p.picture.file = "pictures/" + p.id + ".png";

  // The new entry is validated together with the existing ones, on a copy that later becomes the
  // written list.
  std::vector<PuzzleSource> updated = *puzzles;
  updated.push_back(p);
  std::string problem = validatePuzzleSources(updated, board, map);
  if (!problem.empty()) {
    message = problem;
    return false;
  }
  auto picture = loadPicture(r.picture);
  if (!picture) {
    message = "cannot read " + r.picture.string() +
              " as an image (PNG or JPEG): " + std::string(IMG_GetError());
    return false;
  }
  if (picture->width() < kMinPictureSide || picture->height() < kMinPictureSide) {
    message = "the picture is too small to cut into pieces";
    return false;
  }
  if (!cropToBoard(*picture, board).savePng(r.artRoot / p.picture.file)) {
    message = "cannot write " + (r.artRoot / p.picture.file).string();
    return false;
  }
  // If the list cannot be written, the picture just saved is removed so that no file is left
  // without an entry. The error_code form of remove keeps a failed removal from throwing and
  // hiding the message below.
  if (!writeFile(listFile, formatPuzzleSources(updated))) {
    std::error_code ec;
    std::filesystem::remove(r.artRoot / p.picture.file, ec);
    message = "cannot write " + listFile.string();
    return false;
  }
  message = "added puzzle " + p.id + " (" + std::to_string(p.rows) + "x" +
            std::to_string(p.columns) + ") at map position " + std::to_string(p.x) + ", " +
            std::to_string(p.y) + "; build again to ship it";
  return true;
}

}  // namespace assetgen
