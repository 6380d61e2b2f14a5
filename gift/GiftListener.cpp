/*
 * Makes a listener with no target and no callbacks set.
 */
#include "gift/GiftListener.h"

#include "engine/base/Create.h"

GiftListener* GiftListener::create() { return engine::createRef<GiftListener>(); }
