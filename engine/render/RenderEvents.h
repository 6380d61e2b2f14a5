#pragma once

namespace engine {

// Dispatched (custom event, no payload) on the main thread after the GL context was lost and
// recreated: programs are rebuilt and textures reloaded by then. Objects that built device
// state of their own rebuild it here.
inline constexpr const char* EVENT_RENDERER_RECREATED = "event_renderer_recreated";

}  // namespace engine
