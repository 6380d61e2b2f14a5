#pragma once

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <vector>

namespace engine {

// Where the game's files are: read-only resources found through ordered search paths, and one
// writable directory for everything the game creates (settings, the installed configuration).
//
// Resource names are relative ("images/main/x.png") and resolve against the first search path
// that holds them; absolute paths are used as they are. Content and puzzle ids are spliced into
// resource names, so a relative name with a ".." component is refused (reported as not found)
// rather than allowed to reach outside the search paths.
//
// Pictures may also exist at a higher pixel density, in a resolution folder inside a search path
// ("2x/images/main/x.png" beside "images/main/x.png"). With a resolution order set, every
// relative name is looked up in those folders first, within each search path, and the plain name
// is the fallback; a texture made from a file asks getResolutionScale for the density of the
// file it was given, so that it keeps the size of the plain picture in design points.
//
// Reads may come from worker threads (the texture loader); search paths and the writable
// directory are changed on the main thread, normally once at start.
class FileSystem {
 public:
  // A folder of pictures drawn `scale` times as dense as the plain ones, with the same names.
  struct ResolutionFolder {
    std::string folder;
    float scale = 1.f;
    bool operator==(const ResolutionFolder&) const = default;
  };

  // The process-wide instance the engine and the game use.
  static FileSystem* getInstance();

  FileSystem();

  void setSearchPaths(const std::vector<std::string>& paths);
  // Appends (or, with front, prepends) one search path. Empty paths are ignored.
  void addSearchPath(const std::string& path, bool front = false);
  std::vector<std::string> getSearchPaths() const;

  // Folders tried, in order, before the plain name. Empty folders and scales that are not
  // positive are dropped.
  void setResolutionOrder(const std::vector<ResolutionFolder>& folders);
  std::vector<ResolutionFolder> getResolutionOrder() const;
  // The order that suits a window drawing `contentScale` pixels per design point: the one set of
  // `available` (or the plain pictures, scale 1) nearest to it as a ratio, so that pictures are
  // never stretched or shrunk by more than the square root of the step between two sets. An
  // exact tie goes to the denser set. Empty when the plain pictures fit best.
  static std::vector<ResolutionFolder> resolutionOrderFor(
      float contentScale, const std::vector<ResolutionFolder>& available);
  // The density of a resolved path: the scale of the resolution folder of a search path that
  // holds it, 1 for any other path.
  float getResolutionScale(const std::string& fullPath) const;

  // The full path of a resource: an absolute path as given when it exists, otherwise the first
  // search path that holds the name joined with it. Empty when nothing holds it or the name is
  // refused.
  std::string fullPathForFilename(const std::string& filename) const;
  // True when the name resolves to a regular file.
  bool isFileExist(const std::string& filename) const;
  bool isDirectoryExist(const std::string& dirname) const;
  // The whole file; empty when it is missing or unreadable (or simply empty).
  std::string getStringFromFile(const std::string& filename) const;
  std::vector<std::uint8_t> getDataFromFile(const std::string& filename) const;

  // The writable directory, always ending in '/', created with its parents when missing.
  // Default: $XDG_DATA_HOME/tessaroam, or ~/.local/share/tessaroam.
  std::string getWritablePath() const;
  void setWritablePath(const std::string& path);

  // Writes the whole file atomically: a reader (or the next start after a crash) sees either
  // the old content or the new one, never a part. Relative paths are taken inside the writable
  // directory. False on any failure; the old file is then untouched.
  bool writeStringToFile(const std::string& data, const std::string& path) const;
  bool writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& path) const;
  // False when the file did not exist or could not be removed.
  bool removeFile(const std::string& path) const;
  // Creates the directory and its parents; true when it exists afterwards.
  bool createDirectory(const std::string& path) const;

  // The default writable directory for the current environment (no directory is created).
  static std::string defaultWritablePath();

 private:
  // A relative resource name split into clean components, or false when it is refused.
  static bool normaliseRelative(const std::string& name, std::string& out);
  // Where a write or removal goes: absolute as given, relative inside the writable directory.
  std::string resolveWritable(const std::string& path) const;
  bool writeBytes(const void* data, std::size_t size, const std::string& path) const;
  template <typename Container>
  bool readWhole(const std::string& filename, Container& out) const;

  mutable std::shared_mutex mutex_;
  std::vector<std::string> searchPaths_;
  std::vector<ResolutionFolder> resolutionOrder_;
  std::string writablePath_;
};

}  // namespace engine
