/*
 * Builds requests through createRef, which hands back the new object.
 */
#include "engine/net/HttpRequest.h"

#include "engine/base/Create.h"

namespace engine {

HttpRequest* HttpRequest::create() { return createRef<HttpRequest>(); }

}  // namespace engine
