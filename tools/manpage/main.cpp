// Writes the manual page tessaroam(6) from the program's own option table, so the page and
// --help cannot drift apart.
//
//   tessaroam_manpage OUT.6
#include <cstdio>
#include <fstream>

#include "app/ProgramOptions.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tessaroam_manpage OUT.6\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << tessaroam::programManPage();
  out.close();
  if (!out) {
    std::fprintf(stderr, "tessaroam_manpage: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
