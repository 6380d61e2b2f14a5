#include "engine/render/GraphicsDevice.h"

namespace engine {

namespace {

GraphicsDevice* gCurrentDevice = nullptr;

// Intrusive list of live resources (main thread only), oldest first so that restoring keeps
// the order in which things were made.
struct ResourceList {
  DeviceResource* head = nullptr;
  DeviceResource* tail = nullptr;
  std::size_t count = 0;
};
ResourceList& resources() {
  static ResourceList list;
  return list;
}

}  // namespace

GraphicsDevice* GraphicsDevice::current() { return gCurrentDevice; }

void GraphicsDevice::install(GraphicsDevice* device) {
  if (gCurrentDevice == device) return;
  if (gCurrentDevice) DeviceResource::releaseAll();
  gCurrentDevice = device;
  if (device) DeviceResource::restoreAll();
}

void GraphicsDevice::uninstall(GraphicsDevice* device) {
  if (gCurrentDevice != device) return;
  DeviceResource::releaseAll();
  gCurrentDevice = nullptr;
}

DeviceResource::DeviceResource() {
  auto& list = resources();
  prev_ = list.tail;
  if (list.tail) list.tail->next_ = this;
  list.tail = this;
  if (!list.head) list.head = this;
  ++list.count;
}

DeviceResource::~DeviceResource() {
  auto& list = resources();
  if (prev_) prev_->next_ = next_;
  if (next_) next_->prev_ = prev_;
  if (list.head == this) list.head = next_;
  if (list.tail == this) list.tail = prev_;
  --list.count;
}

void DeviceResource::releaseAll() {
  for (DeviceResource* r = resources().head; r; r = r->next_) r->releaseDeviceObjects();
}

// Restoring only creates handles (never destroys resources); resources created meanwhile join
// the tail and are visited too, which is harmless because restoring is idempotent.
void DeviceResource::restoreAll() {
  for (DeviceResource* r = resources().head; r; r = r->next_) r->restoreDeviceObjects();
}

std::size_t DeviceResource::liveCount() { return resources().count; }

}  // namespace engine
