#include "toolwindows/CNotificationCenter.h"

#include <algorithm>

CObserver::~CObserver() {
  // Through the static, never making a centre: there may be none any more.
  if (CNotificationCenter* centre = CNotificationCenter::_defaultCenter) centre->removeObserver(this);
}

CNotificationCenter* CNotificationCenter::getDefaultCenter() {
  if (!_defaultCenter) _defaultCenter = new CNotificationCenter;
  return _defaultCenter;
}

void CNotificationCenter::destroy() {
  delete _defaultCenter;
  _defaultCenter = nullptr;
}

void CNotificationCenter::addObserver(CObserver* observer, const char* name) {
  if (observer && name) mRegistrations.push_back(Registration{name, observer});
}

void CNotificationCenter::removeObserver(const CObserver* observer) {
  std::erase_if(mRegistrations, [observer](const Registration& r) { return r.observer == observer; });
}

bool CNotificationCenter::IsRegistered(const Registration& r) const {
  return std::any_of(mRegistrations.begin(), mRegistrations.end(), [&r](const Registration& now) {
    return now.observer == r.observer && now.name == r.name;
  });
}

void CNotificationCenter::postNotification(const char* name, void* data1, void* data2) {
  if (!name) return;
  // A listener may register, remove or destroy observers: walk a copy and
  // call only those still registered.
  const std::vector<Registration> registered = mRegistrations;
  for (const Registration& r : registered)
    if (r.name == name && IsRegistered(r)) r.observer->listener(name, data1, data2);
}
