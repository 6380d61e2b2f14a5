#pragma once

namespace engine::sdl {

// In builds with AddressSanitizer, keeps the GL drivers that the context loaded (Mesa's
// dri/*_dri.so and its libEGL_mesa) in memory until the process ends. The drivers hold a few
// allocations for the life of the process; unloaded at exit they turn into leaks of an "unknown
// module" that no suppression can name. Pinned, their frames keep their library's name and the leak
// check of a whole run stays clean without hiding anything of ours. Does nothing in other builds.
// Call after a context exists.
void pinLoadedGLDrivers();

}  // namespace engine::sdl
