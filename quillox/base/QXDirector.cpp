/*
 * Start-up records the run in the key/value store, brings up audio and registers listeners for
 * background, foreground and touch events. Run counts and dates are read back from the store on
 * each request, while the background times, the touch lock and the first-run-today flag live only
 * in the singleton. The listeners call into the singleton, so the destructor takes them off the
 * dispatcher they were added to. The screen queries keep no state and work from the current frame
 * size.
 */
#include "quillox/base/QXDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/platform/GLView.h"
#include "engine/storage/KeyValueStore.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/utils/QXStringUtils.h"
#include "quillox/utils/QXSystemUtils.h"

namespace {

QXDirector* gInstance = nullptr;

// About 1.778 for phones and 1.333 for tablets, which puts the dividing line near 1.556.
constexpr float PHONE_RATIO = 1280.f / 720.f;
constexpr float PAD_RATIO = 1280.f / 960.f;

engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }

// Times are stored as decimal text, as written by initRunCount(), and parsed on each read.
long storedTime(const char* key) {
  return QXStringUtils::toNumber<long>(store()->getStringForKey(key, ""));
}

}  // namespace

QXDirector* QXDirector::getInstance() {
  if (!gInstance) gInstance = new QXDirector();
  return gInstance;
}

void QXDirector::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

// The listeners' lambdas capture this and must not be called once it is gone. If init() never ran,
// dispatcher_ is null and the list is empty.
QXDirector::~QXDirector() {
  if (dispatcher_)
    for (engine::EventListener* listener : listeners_) dispatcher_->removeEventListener(listener);
  listeners_.clear();
}

void QXDirector::init() {
  auto* self = getInstance();
  self->initRunCount();
  // Audio is ready before the listeners are added, because the background and foreground handlers
  // call into it.
  QXAudioEngine::getInstance()->init();
  self->initCustomListener();
  self->initTouchListener();
}

void QXDirector::end() {
  QXAudioEngine::destroyInstance();
  destroyInstance();
}

void QXDirector::initRunCount() {
  auto* kv = store();
  // The value before this run: 0 on the very first start, which stores 1, the number isFirstRun()
  // tests for. A second start reads 1, stores 2 and leaves the first-run time alone.
  const int count = kv->getIntegerForKey(KEY_RUN_COUNT, 0);
  kv->setIntegerForKey(KEY_RUN_COUNT, count + 1);

  // The local calendar time turned back into epoch seconds is the epoch reading itself.
  const auto now = QXSystemUtils::now();
  // If the clock cannot be read, 0 is stored as the time.
  const long seconds = now ? static_cast<long>(now->seconds) : 0;
  const std::string nowText = QXStringUtils::toString<long>(seconds);
  if (count == 0) kv->setStringForKey(KEY_FIRST_RUN_TIME, nowText);
  kv->setStringForKey(KEY_LAST_RUN_TIME, nowText);

  const std::string today =
      QXSystemUtils::timeToString(QXStringUtils::toNumber<long>(nowText), "%Y-%m-%d");
  const std::string stored = kv->getStringForKey(KEY_TODAY_DATE, "");
  // The test is for a different day, not a later one, so a clock set back to an earlier day also
  // counts as a first run of the day.
  todayFirstRun_ = stored.empty() || stored != today;
  if (todayFirstRun_) kv->setStringForKey(KEY_TODAY_DATE, today);
  kv->flush();
}

void QXDirector::addListener(engine::EventListener* listener) {
  // Fetched once, so that all listeners go to the same dispatcher and the destructor can remove
  // them from it.
  if (!dispatcher_) dispatcher_ = engine::Director::getInstance()->getEventDispatcher();
  dispatcher_->addEventListenerWithFixedPriority(listener, LISTENER_PRIORITY);
  listeners_.pushBack(listener);
}

void QXDirector::initCustomListener() {
  for (const char* name : {EVENT_ENTER_BACKGROUND, EVENT_ENTER_FOREGROUND}) {
    const std::string eventName = name;
    // Both events share one handler, so each lambda carries its own copy of the name to tell it
    // which one fired.
    addListener(engine::EventListenerCustom::create(
        eventName, [this, eventName](engine::EventCustom*) { onCustomEvent(eventName); }));
  }
}

void QXDirector::onCustomEvent(const std::string& name) {
  if (name == EVENT_ENTER_BACKGROUND) {
    backgroundStartTime_ = QXSystemUtils::getCurrentTimeSeconds();
    // Cleared so that the previous stay is not reported during this one. Leaving at 100.0 and
    // returning at 130.5 gives a stay of 30.5 s.
    backgroundStayTime_ = 0.0;
    QXAudioEngine::pauseAll();
  } else if (name == EVENT_ENTER_FOREGROUND) {
    backgroundStayTime_ = QXSystemUtils::getCurrentTimeSeconds() - backgroundStartTime_;
    QXAudioEngine::resumeAll();
  }
}

void QXDirector::initTouchListener() {
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // The lock is read when a touch begins: while it is on, the listener claims the touch and
  // swallows it; otherwise the touch passes on to the others.
  listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return screenTouchLocked_; };
  addListener(listener);
}

int QXDirector::getRunCount() {
  getInstance();
  return store()->getIntegerForKey(KEY_RUN_COUNT, 0);
}

bool QXDirector::isFirstRun() { return getRunCount() == 1; }

// Unlike isFirstRun(), this reads a flag in memory, which is false until init() has compared the
// dates.
bool QXDirector::isTodayFirstRun() { return getInstance()->todayFirstRun_; }

std::string QXDirector::getTodayDate() {
  getInstance();
  return store()->getStringForKey(KEY_TODAY_DATE, "");
}

long QXDirector::getFirstRunTime() {
  getInstance();
  return storedTime(KEY_FIRST_RUN_TIME);
}

long QXDirector::getLastRunTime() {
  getInstance();
  return storedTime(KEY_LAST_RUN_TIME);
}

double QXDirector::getBackgroundStayTime() { return getInstance()->backgroundStayTime_; }

void QXDirector::postDelayed(engine::Node* node, std::function<void()> callback, float delay,
                             bool lockScreenTouch) {
  // Returns before the lock is taken, since without a node no action would run to release it.
  if (!node) return;
  if (lockScreenTouch) getInstance()->setScreenTouchLocked(true);
  node->runAction(engine::Sequence::create(
      engine::DelayTime::create(delay),
      engine::CallFunc::create([callback = std::move(callback), lockScreenTouch] {
        // Unlocked before the callback runs, so a lock the callback takes itself stays on.
        if (lockScreenTouch) getInstance()->setScreenTouchLocked(false);
        if (callback) callback();
      })));
}

float QXDirector::getScreenRatio() {
  getInstance();
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  if (!view) return 0.f;
  const engine::Size& frame = view->getFrameSize();
  const float longer = std::max(frame.width, frame.height);
  const float shorter = std::min(frame.width, frame.height);
  // The same in portrait and landscape: 1920 by 1080 and 1080 by 1920 both give about 1.778. A
  // zero side gives 0 instead of a division by zero.
  return shorter > 0.f ? longer / shorter : 0.f;
}

bool QXDirector::isPhoneResolution() {
  const float ratio = getScreenRatio();
  // No frame yet has no shape: neither test holds, and the start-up takes the phone design.
  if (ratio <= 0.f) return false;
  return std::fabs(ratio - PHONE_RATIO) < std::fabs(ratio - PAD_RATIO);
}

bool QXDirector::isPadResolution() {
  const float ratio = getScreenRatio();
  if (ratio <= 0.f) return false;
  // A 960 by 640 frame has ratio 1.5, which is 0.167 from the tablet shape and 0.278 from the
  // phone shape, so it counts as a tablet.
  return std::fabs(ratio - PAD_RATIO) < std::fabs(ratio - PHONE_RATIO);
}

bool QXDirector::isIPad() {
  getInstance();
  auto* app = engine::Application::getInstance();
  return app && app->getTargetPlatform() == engine::Application::Platform::IPAD;
}
