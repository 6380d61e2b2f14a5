/*
 * Turns resource names into absolute paths, reads whole files through them, and writes files below
 * one writable directory. Reads and existence checks go through fullPathForFilename, which looks
 * for a relative name in the search paths, density folders first. Writes, removals and directory
 * creation go through resolveWritable instead and do not consult the search paths. The search
 * paths, resolution order and writable path share one mutex, held shared by lookups and
 * exclusively by setters, while file contents are read and written outside it.
 */
#include "engine/storage/FileSystem.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>

#include "engine/base/Logger.h"
#include "engine/base/ProgramName.h"

namespace engine {

namespace {

void debugLog(const char* what, const std::string& path) {
  Logger::warning("storage", std::string(what) + ": " + path);
}

// `st` is filled only when this returns true. An empty path, which is how fullPathForFilename says
// "not found", is false without a system call.
bool statPath(const std::string& path, struct stat& st) {
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::string withTrailingSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path.push_back('/');
  return path;
}

// An empty directory adds no slash, so a relative name stays relative: "" and "x" give "x", while
// "a" and "a/" with "x" both give "a/x".
std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return withTrailingSlash(dir) + name;
}

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", so the result can always be opened
// as a directory name.
std::string parentDirectory(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// write() may accept fewer bytes than asked, so the loop advances by what was taken until nothing
// is left. A size of 0 succeeds without touching `data`, which may then be null, as for an empty
// vector.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The rename is only durable once the directory entry itself reaches the disk.
void syncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The renamed file is already in place by now, so a directory that cannot be opened does not
  // turn the write into a failure.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Combined with the process id in temporary names, so that threads or processes writing the same
// target at once use different files.
std::atomic<unsigned> gTempCounter{0};

}  // namespace

FileSystem* FileSystem::getInstance() {
  static FileSystem instance;
  return &instance;
}

FileSystem::FileSystem() = default;

namespace {
// Search paths are kept absolute so that every resolved name is absolute too: a resolved path
// is often handed on and resolved again (a skeleton finds its atlas next to its own file), and
// a relative one would then be taken for a name inside the search paths.
std::string absoluteSearchPath(const std::string& path) {
  // If the absolute path cannot be computed, the path is kept as given. Otherwise "." and ".." are
  // folded textually, without following links: "/game/./a/../res" becomes "/game/res".
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}
}  // namespace

void FileSystem::setSearchPaths(const std::vector<std::string>& paths) {
  // Held across the clearing and refilling, so a concurrent lookup sees the old list or the
  // complete new one.
  std::unique_lock lock(mutex_);
  searchPaths_.clear();
  for (const auto& p : paths)
    if (!p.empty()) searchPaths_.push_back(absoluteSearchPath(p));
}

void FileSystem::addSearchPath(const std::string& path, bool front) {
  if (path.empty()) return;
  const std::string absolute = absoluteSearchPath(path);
  std::unique_lock lock(mutex_);
  if (front)
    searchPaths_.insert(searchPaths_.begin(), absolute);
  else
    searchPaths_.push_back(absolute);
}

std::vector<std::string> FileSystem::getSearchPaths() const {
  std::shared_lock lock(mutex_);
  return searchPaths_;
}

void FileSystem::setResolutionOrder(const std::vector<ResolutionFolder>& folders) {
  std::vector<ResolutionFolder> kept;
  for (const auto& f : folders) {
    std::string folder;
    // The folder is spliced into every lookup: it obeys the same rules as a resource name.
    if (f.scale > 0.f && normaliseRelative(f.folder, folder)) kept.push_back({folder, f.scale});
  }
  std::unique_lock lock(mutex_);
  resolutionOrder_ = std::move(kept);
}

std::vector<FileSystem::ResolutionFolder> FileSystem::getResolutionOrder() const {
  std::shared_lock lock(mutex_);
  return resolutionOrder_;
}

std::vector<FileSystem::ResolutionFolder> FileSystem::resolutionOrderFor(
    float contentScale, const std::vector<ResolutionFolder>& available) {
  // Written as a negated comparison so that NaN is turned away together with zero and negative
  // scales, none of which has a usable logarithm.
  if (!(contentScale > 0.f)) return {};
  const ResolutionFolder* best = nullptr;
  // The plain pictures (scale 1) are the candidate to beat. For a content scale of 1.5 their
  // distance is |ln 1.5| = 0.405 and that of a 2x set is |ln 0.75| = 0.288, so 2x wins; at 1.4 it
  // is 0.336 against 0.357 and the plain ones stay.
  double bestDistance = std::fabs(std::log(double(contentScale)));
  for (const auto& f : available) {
    if (!(f.scale > 0.f)) continue;
    const double distance = std::fabs(std::log(double(contentScale) / f.scale));
    const float bestScale = best ? best->scale : 1.f;
    // The tolerance keeps rounding in the logarithms from deciding a tie. For a content scale of
    // 2, the plain pictures and a 4x set are both ln 2 away, and the denser 4x set is taken.
    if (distance < bestDistance - 1e-9 ||
        (std::fabs(distance - bestDistance) <= 1e-9 && f.scale > bestScale)) {
      best = &f;
      bestDistance = distance;
    }
  }
  if (!best || best->scale == 1.f) return {};
  return {*best};
}

float FileSystem::getResolutionScale(const std::string& fullPath) const {
  std::shared_lock lock(mutex_);
  for (const auto& dir : searchPaths_)
    for (const auto& f : resolutionOrder_) {
      // The closing slash makes the match end at a whole component: "/res/2x/" holds
      // "/res/2x/a.png" but not "/res/2xl/a.png".
      const std::string prefix = withTrailingSlash(joinPath(dir, f.folder));
      if (fullPath.size() > prefix.size() && fullPath.compare(0, prefix.size(), prefix) == 0)
        return f.scale;
    }
  return 1.f;
}

// Drops empty and "." components, so "images//./main/x.png" becomes "images/main/x.png". Any ".."
// refuses the name, even in "a/../b", and so does a NUL byte, at which the C file calls would cut
// the name short. A name with nothing left, such as ".", is refused too; `out` is meaningful only
// on true.
bool FileSystem::normaliseRelative(const std::string& name, std::string& out) {
  out.clear();
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string_view part(name.data() + start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") {
      if (!out.empty()) out.push_back('/');
      out.append(part);
    }
    start = end + 1;
  }
  return !out.empty();
}

// Any kind of file counts as a hit, directories included, which isDirectoryExist depends on.
std::string FileSystem::fullPathForFilename(const std::string& filename) const {
  struct stat st;
  if (!filename.empty() && filename.front() == '/') {
    return statPath(filename, st) ? filename : std::string();
  }
  std::string relative;
  if (!normaliseRelative(filename, relative)) {
    if (!filename.empty()) debugLog("refused resource name (empty or with '..')", filename);
    return {};
  }
  std::shared_lock lock(mutex_);
  // Search path order outranks density. With paths A and B and a 2x folder the order is A/2x, A,
  // B/2x, B, so a plain picture in A is chosen over a dense one in B.
  for (const auto& dir : searchPaths_) {
    for (const auto& f : resolutionOrder_) {
      std::string candidate = joinPath(joinPath(dir, f.folder), relative);
      if (statPath(candidate, st)) return candidate;
    }
    std::string candidate = joinPath(dir, relative);
    if (statPath(candidate, st)) return candidate;
  }
  return {};
}

bool FileSystem::isFileExist(const std::string& filename) const {
  struct stat st;
  return statPath(fullPathForFilename(filename), st) && S_ISREG(st.st_mode);
}

bool FileSystem::isDirectoryExist(const std::string& dirname) const {
  struct stat st;
  return statPath(fullPathForFilename(dirname), st) && S_ISDIR(st.st_mode);
}

// On failure `out` is left empty, which is all that getStringFromFile and getDataFromFile pass on,
// since they ignore the result.
template <typename Container>
bool FileSystem::readWhole(const std::string& filename, Container& out) const {
  out.clear();
  std::string path = fullPathForFilename(filename);
  if (path.empty()) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Checked on the open descriptor, so the test and the reading concern the same file. A directory
  // can be opened read-only too and is turned away here.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    // The size is a hint only: the file may change while it is read.
    out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      // An interrupted read is repeated; any other error discards what was read so far, so callers
      // do not get a truncated file.
      if (n < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      if (n == 0) break;
      out.insert(out.end(), buffer, buffer + n);
    }
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

std::string FileSystem::getStringFromFile(const std::string& filename) const {
  std::string out;
  readWhole(filename, out);
  return out;
}

std::vector<std::uint8_t> FileSystem::getDataFromFile(const std::string& filename) const {
  std::vector<std::uint8_t> out;
  readWhole(filename, out);
  return out;
}

// Tries XDG_DATA_HOME, then HOME, then the home directory in the user database, and last the
// temporary directory.
std::string FileSystem::defaultWritablePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid for XDG base directories and must be ignored.
  if (xdg && xdg[0] == '/') return joinPath(xdg, programName().name + "/");
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    home = h;
  } else {
    struct passwd pw;
    struct passwd* found = nullptr;
    char buffer[4096];
    // The strings in `pw` live in the local buffer, so the directory is copied into `home` before
    // the buffer goes out of scope. `found` stays null when the user has no entry.
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
      home = found->pw_dir;
  }
  if (home.empty()) {
    std::error_code ec;
    auto tmp = std::filesystem::temp_directory_path(ec);
    home = ec ? std::string("/tmp") : tmp.string();
    // The user id keeps apart users who share one temporary directory.
    return joinPath(home, programName().name + "-" + std::to_string(::getuid()) + "/");
  }
  return joinPath(home, ".local/share/" + programName().name + "/");
}

std::string FileSystem::getWritablePath() const {
  std::string path;
  {
    std::shared_lock lock(mutex_);
    path = writablePath_;
  }
  // An empty setting selects the default, worked out anew on each call. The lock is already
  // released, so creating directories does not hold up lookups.
  if (path.empty()) path = defaultWritablePath();
  path = withTrailingSlash(path);
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The path is returned even when it could not be created; a later write then fails when it opens
  // its file.
  if (ec) debugLog("cannot create the writable directory", path);
  return path;
}

void FileSystem::setWritablePath(const std::string& path) {
  // Resolved once, against the folder the program started in: a relative folder would be
  // joined again with every relative name given to it later.
  std::string absolute = path;
  if (!path.empty() && path.front() != '/') {
    std::error_code error;
    auto resolved = std::filesystem::absolute(path, error);
    if (!error) absolute = resolved.lexically_normal().string();
  }
  std::unique_lock lock(mutex_);
  writablePath_ = withTrailingSlash(absolute);
}

std::string FileSystem::resolveWritable(const std::string& path) const {
  if (!path.empty() && path.front() == '/') return path;
  std::string relative;
  if (!normaliseRelative(path, relative)) {
    debugLog("refused writable name (empty or with '..')", path);
    return {};
  }
  // getWritablePath ends in a slash and creates the directory, but folders inside `relative` are
  // not created: writing "a/b.txt" needs createDirectory("a") first.
  return getWritablePath() + relative;
}

bool FileSystem::writeBytes(const void* data, std::size_t size, const std::string& path) const {
  std::string target = resolveWritable(path);
  if (target.empty() || target.back() == '/') return false;
  // Same directory as the target so that the rename cannot cross file systems.
  std::string temp = target + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(gTempCounter.fetch_add(1));
  // O_EXCL makes an existing file of that name an error instead of overwriting it.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    debugLog("cannot create a file next to", target);
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  bool ok = writeAll(fd, static_cast<const std::uint8_t*>(data), size) && ::fsync(fd) == 0;
  // close() stands first so that it runs even after a failed write; it can also report a late
  // write error.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    debugLog("write failed", target);
    return false;
  }
  syncDirectory(parentDirectory(target));
  return true;
}

bool FileSystem::writeStringToFile(const std::string& data, const std::string& path) const {
  return writeBytes(data.data(), data.size(), path);
}

bool FileSystem::writeDataToFile(const std::vector<std::uint8_t>& data,
                                 const std::string& path) const {
  return writeBytes(data.data(), data.size(), path);
}

bool FileSystem::removeFile(const std::string& path) const {
  std::string target = resolveWritable(path);
  return !target.empty() && ::unlink(target.c_str()) == 0;
}

bool FileSystem::createDirectory(const std::string& path) const {
  std::string target = resolveWritable(path);
  if (target.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(target, ec);
  // create_directories returns false for a directory that already existed, so the answer comes
  // from looking at the result.
  return std::filesystem::is_directory(target, ec);
}

}  // namespace engine
