#pragma once

// The phases of a touch as the toolkit's widgets report them to their owners.
enum class QXTouchEventType : int { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
