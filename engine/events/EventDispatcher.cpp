#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Logger.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/events/Touch.h"

namespace engine {

namespace {

// Listeners taking part in one dispatch, retained so that a listener removed (and released by
// the dispatcher) from inside a callback stays alive until the dispatch is over.
using Snapshot = std::vector<RefPtr<EventListener>>;

}  // namespace

struct EventDispatcher::Impl {
  // Registered listeners by listener id, each list in order of registration. The lists are
  // never iterated while callbacks run (dispatch works on a snapshot), so registration and
  // removal may edit them at any time.
  std::unordered_map<std::string, std::vector<RefPtr<EventListener>>> byId;
  // The same listeners by bound node (not owning), so that the per-node calls every node makes
  // on pause and cleanup cost a lookup instead of a scan of all listeners.
  std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
  std::size_t count = 0;

  void add(EventListener* listener, Node* node, int priority) {
    if (!listener) return;
    if (listener->isRegistered()) {
      Logger::warning("events",
                      "listener registered twice; remove it first or create a second listener");
      return;
    }
    if (!listener->checkAvailable()) {
      Logger::warning("events",
                      "listener without the callbacks it needs; set them before registering");
      return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
    listener->registered_ = true;
    byId[listener->getListenerId()].emplace_back(listener);
    if (node) byNode[node].push_back(listener);
    ++count;
  }

  // Listeners bound to target (and, when recursive, to its descendants), retained.
  std::vector<RefPtr<EventListener>> boundTo(const Node* target, bool recursive) const {
    std::vector<RefPtr<EventListener>> out;
    auto visit = [&](auto&& self, const Node* node) -> void {
      auto found = byNode.find(node);
      if (found != byNode.end()) out.insert(out.end(), found->second.begin(), found->second.end());
      if (recursive)
        for (const Node* child : node->getChildren()) self(self, child);
    };
    if (target) visit(visit, target);
    return out;
  }

  // `keep` narrows the candidates before they are ordered (null keeps all).
  Snapshot ordered(const std::string& listenerId, EventListener::Type type,
                   bool (*keep)(const EventListener*, const Event*) = nullptr,
                   const Event* event = nullptr) const;
  static void appendSceneGraphOrder(const std::vector<EventListener*>& listeners, Snapshot& out);
  static void dispatchTouches(EventTouch* event, const Snapshot& listeners);
  static void dispatchKeyboard(EventKeyboard* event, const Snapshot& listeners);
  static void dispatchCustom(EventCustom* event, const Snapshot& listeners);
};

// Node-bound listeners go in the reverse of draw order, so the node drawn on top hears first.
//
// Each listener's node gets a key: the steps from its root down to it, then a mark for the node
// itself. Draw order is the lexicographic order of these keys, because a step to a child with a
// negative z sorts before the node's own mark and a step to any other child after it, and
// siblings compare by (z, arrival). Sorting keys costs the listeners times the depth of their
// nodes, whatever the size of the tree, and it is redone for every dispatch, so the order can
// never go stale when the tree changes between events.
void EventDispatcher::Impl::appendSceneGraphOrder(const std::vector<EventListener*>& listeners,
                                                  Snapshot& out) {
  struct Step {
    int tier;  // 0: child with z < 0, 1: the node itself, 2: child with z >= 0
    int z;
    std::uint64_t arrival;
    bool operator<(const Step& o) const {
      if (tier != o.tier) return tier < o.tier;
      if (z != o.z) return z < o.z;
      return arrival < o.arrival;
    }
  };
  struct Keyed {
    EventListener* listener;
    std::size_t begin, end;  // the key, in `steps`
  };
  // Separate trees in draw order. While a transition runs, the outgoing and incoming scenes are
  // trees of their own drawn under the transition (the incoming one above the outgoing one);
  // trees that are not on screen come first, i.e. last to hear, and are skipped anyway.
  const Scene* running = Director::getInstance()->getRunningScene();
  const auto* transition = dynamic_cast<const TransitionScene*>(running);
  auto rootRank = [running, transition](const Node* root) {
    if (root == running) return 3;
    if (transition && root == transition->getInScene()) return 2;
    if (transition && root == transition->getOutScene()) return 1;
    return 0;
  };
  std::vector<Step> steps;
  std::vector<Keyed> keyed;
  keyed.reserve(listeners.size());
  steps.reserve(listeners.size() * 8);
  for (EventListener* listener : listeners) {
    const std::size_t begin = steps.size();
    const Node* node = listener->getAssociatedNode();
    steps.push_back({1, 0, 0});
    for (; node->getParent(); node = node->getParent()) {
      const int z = node->getLocalZOrder();
      steps.push_back({z < 0 ? 0 : 2, z, node->getOrderOfArrival()});
    }
    steps.push_back({0, rootRank(node), 0});
    std::reverse(steps.begin() + static_cast<std::ptrdiff_t>(begin), steps.end());
    keyed.push_back({listener, begin, steps.size()});
  }
  // Stable: listeners of one node keep their order of registration.
  std::stable_sort(keyed.begin(), keyed.end(), [&steps](const Keyed& a, const Keyed& b) {
    // Drawn later hears first.
    return std::lexicographical_compare(steps.begin() + static_cast<std::ptrdiff_t>(b.begin),
                                        steps.begin() + static_cast<std::ptrdiff_t>(b.end),
                                        steps.begin() + static_cast<std::ptrdiff_t>(a.begin),
                                        steps.begin() + static_cast<std::ptrdiff_t>(a.end));
  });
  for (const Keyed& k : keyed) out.emplace_back(k.listener);
}

Snapshot EventDispatcher::Impl::ordered(const std::string& listenerId, EventListener::Type type,
                                        bool (*keep)(const EventListener*, const Event*),
                                        const Event* event) const {
  Snapshot result;
  auto found = byId.find(listenerId);
  if (found == byId.end()) return result;
  std::vector<EventListener*> before, graph, after;
  for (const RefPtr<EventListener>& listener : found->second) {
    if (listener->getType() != type || (keep && !keep(listener.get(), event))) continue;
    if (listener->getAssociatedNode())
      graph.push_back(listener.get());
    else if (listener->getFixedPriority() < 0)
      before.push_back(listener.get());
    else
      after.push_back(listener.get());
  }
  auto byPriority = [](const EventListener* a, const EventListener* b) {
    return a->getFixedPriority() < b->getFixedPriority();
  };
  // Stable: equal priorities keep their order of registration.
  std::stable_sort(before.begin(), before.end(), byPriority);
  std::stable_sort(after.begin(), after.end(), byPriority);
  result.reserve(before.size() + graph.size() + after.size());
  for (EventListener* listener : before) result.emplace_back(listener);
  if (!graph.empty()) appendSceneGraphOrder(graph, result);
  for (EventListener* listener : after) result.emplace_back(listener);
  return result;
}

namespace {

// Whether the listener may hear an event right now. Checked before every callback, not once per
// dispatch, so a callback that removes, disables or pauses a later listener is obeyed at once.
bool canReceive(const EventListener* listener) {
  if (!listener->isRegistered() || !listener->isEnabled() || listener->isPaused()) return false;
  const Node* node = listener->getAssociatedNode();
  return !node || (node->isRunning() && !node->isPaused());
}

}  // namespace

EventDispatcher* EventDispatcher::create() { return createRef<EventDispatcher>(); }

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!node) {
    Logger::warning(
        "events",
        "addEventListenerWithSceneGraphPriority: no node given; bind the listener to a node or "
        "use a fixed priority");
    return;
  }
  impl_->add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  if (priority == 0) {
    Logger::warning(
        "events",
        "addEventListenerWithFixedPriority: 0 is the scene graph's place; use a negative or "
        "positive priority");
    return;
  }
  impl_->add(listener, nullptr, priority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, std::function<void(EventCustom*)> callback) {
  EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
  addEventListenerWithFixedPriority(listener, 1);
  return listener->isRegistered() ? listener : nullptr;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (!listener || !listener->isRegistered()) return;
  auto found = impl_->byId.find(listener->getListenerId());
  if (found == impl_->byId.end()) return;
  auto& list = found->second;
  auto it = std::find_if(list.begin(), list.end(), [listener](const RefPtr<EventListener>& l) {
    return l.get() == listener;
  });
  if (it == list.end()) return;
  if (listener->node_) {
    auto bound = impl_->byNode.find(listener->node_);
    if (bound != impl_->byNode.end()) {
      auto& onNode = bound->second;
      onNode.erase(std::remove(onNode.begin(), onNode.end(), listener), onNode.end());
      if (onNode.empty()) impl_->byNode.erase(bound);
    }
  }
  listener->registered_ = false;
  listener->node_ = nullptr;
  listener->paused_ = false;
  if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
    static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches_.clear();
  // Erasing releases the dispatcher's reference last, after the listener is marked.
  RefPtr<EventListener> keep = std::move(*it);
  list.erase(it);
  if (list.empty()) impl_->byId.erase(found);
  --impl_->count;
}

namespace {

template <typename Pred>
std::vector<RefPtr<EventListener>> collect(
    const std::unordered_map<std::string, std::vector<RefPtr<EventListener>>>& byId, Pred pred) {
  std::vector<RefPtr<EventListener>> out;
  for (const auto& [id, list] : byId)
    for (const RefPtr<EventListener>& listener : list)
      if (pred(listener.get())) out.push_back(listener);
  return out;
}

}  // namespace

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
  for (auto& listener : impl_->boundTo(target, recursive)) removeEventListener(listener.get());
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
  for (auto& listener :
       collect(impl_->byId, [type](EventListener* l) { return l->getType() == type; }))
    removeEventListener(listener.get());
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
  for (auto& listener : collect(impl_->byId, [&](EventListener* l) {
         return l->getType() == EventListener::Type::CUSTOM && l->getListenerId() == eventName;
       }))
    removeEventListener(listener.get());
}

void EventDispatcher::removeAllEventListeners() {
  for (auto& listener : collect(impl_->byId, [](EventListener*) { return true; }))
    removeEventListener(listener.get());
}

void EventDispatcher::setPausedForTarget(Node* target, bool recursive, bool paused) {
  for (auto& listener : impl_->boundTo(target, recursive)) listener->paused_ = paused;
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
  setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
  setPausedForTarget(target, recursive, false);
}

void EventDispatcher::Impl::dispatchTouches(EventTouch* event, const Snapshot& listeners) {
  const EventTouch::EventCode code = event->getEventCode();
  // A finger that goes down or away is nobody's any more. Forgetting it on the way out covers
  // claimers that were skipped (paused, disabled, swallowed before them); forgetting it on the
  // way in covers a claim left behind by a Touch that died while down, whose address the new
  // one may reuse.
  auto forget = [&] {
    for (const RefPtr<EventListener>& ref : listeners) {
      auto& claimed = static_cast<EventListenerTouchOneByOne*>(ref.get())->claimedTouches_;
      for (Touch* touch : event->getTouches())
        claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
    }
  };
  if (code == EventTouch::EventCode::BEGAN) forget();
  for (Touch* touch : event->getTouches()) {
    if (event->isStopped()) break;
    for (const RefPtr<EventListener>& ref : listeners) {
      auto* listener = static_cast<EventListenerTouchOneByOne*>(ref.get());
      if (!canReceive(listener)) continue;
      event->setCurrentTarget(listener->getAssociatedNode());
      bool claimedHere = false;
      if (code == EventTouch::EventCode::BEGAN) {
        // Copies: a handler may replace itself while it runs.
        auto began = listener->onTouchBegan;
        if (!began) continue;
        bool claims = began(touch, event);
        // A listener removed by its own began handler must not hold on to the touch.
        if (claims && listener->isRegistered()) {
          listener->claimedTouches_.push_back(touch);
          claimedHere = true;
        }
      } else {
        if (!listener->isClaimed(touch)) continue;
        claimedHere = true;
        auto callback = code == EventTouch::EventCode::MOVED   ? listener->onTouchMoved
                        : code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                               : listener->onTouchCancelled;
        if (callback) callback(touch, event);
      }
      if (event->isStopped()) break;
      if (claimedHere && listener->isRegistered() && listener->isSwallowTouches()) break;
    }
  }
  event->setCurrentTarget(nullptr);
  if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) forget();
}

void EventDispatcher::Impl::dispatchKeyboard(EventKeyboard* event, const Snapshot& listeners) {
  for (const RefPtr<EventListener>& ref : listeners) {
    auto* listener = static_cast<EventListenerKeyboard*>(ref.get());
    if (!canReceive(listener)) continue;
    auto callback = event->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
    if (!callback) continue;
    event->setCurrentTarget(listener->getAssociatedNode());
    callback(event->getKeyCode(), event);
    if (event->isStopped()) break;
  }
  event->setCurrentTarget(nullptr);
}

void EventDispatcher::Impl::dispatchCustom(EventCustom* event, const Snapshot& listeners) {
  for (const RefPtr<EventListener>& ref : listeners) {
    auto* listener = static_cast<EventListenerCustom*>(ref.get());
    if (!canReceive(listener)) continue;
    event->setCurrentTarget(listener->getAssociatedNode());
    listener->invoke(event);
    if (event->isStopped()) break;
  }
  event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchEvent(Event* event) {
  if (!event || !enabled_) return;
  // A callback may drop the last outside reference to the dispatcher (the director going
  // away); the dispatch finishes on a live object.
  RefPtr<EventDispatcher> self(this);
  switch (event->getType()) {
    case Event::Type::TOUCH: {
      auto* touch = static_cast<EventTouch*>(event);
      // Past began only the claimers of these fingers can hear anything; moves come every
      // frame of a drag, so the order is built for them alone.
      auto claimsAny = [](const EventListener* listener, const Event* e) {
        const auto* l = static_cast<const EventListenerTouchOneByOne*>(listener);
        for (const Touch* t : static_cast<const EventTouch*>(e)->getTouches())
          if (l->isClaimed(t)) return true;
        return false;
      };
      const bool began = touch->getEventCode() == EventTouch::EventCode::BEGAN;
      Snapshot listeners = impl_->ordered(EventListenerTouchOneByOne::LISTENER_ID,
                                          EventListener::Type::TOUCH_ONE_BY_ONE,
                                          began ? nullptr : +claimsAny, event);
      if (!listeners.empty()) Impl::dispatchTouches(touch, listeners);
      break;
    }
    case Event::Type::KEYBOARD: {
      Snapshot listeners =
          impl_->ordered(EventListenerKeyboard::LISTENER_ID, EventListener::Type::KEYBOARD);
      if (!listeners.empty()) Impl::dispatchKeyboard(static_cast<EventKeyboard*>(event), listeners);
      break;
    }
    case Event::Type::CUSTOM: {
      auto* custom = static_cast<EventCustom*>(event);
      Snapshot listeners = impl_->ordered(custom->getEventName(), EventListener::Type::CUSTOM);
      if (!listeners.empty()) Impl::dispatchCustom(custom, listeners);
      break;
    }
  }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
  EventCustom event(eventName);
  event.setUserData(userData);
  dispatchEvent(&event);
}

std::size_t EventDispatcher::getListenerCount() const { return impl_->count; }

}  // namespace engine
