// The notification centre: one process-wide registry of observers by
// notification name. A tool window that wants to hear of a named change
// derives from CObserver and registers; whoever makes the change posts its
// name. An observer leaves the registry when it is destroyed, so a post never
// reaches a deleted window.
#pragma once

#include <string>
#include <vector>

class CObserver {
 public:
  CObserver() = default;
  CObserver(const CObserver&) = delete;
  CObserver& operator=(const CObserver&) = delete;
  // Leaves every registration of the centre.
  virtual ~CObserver();

  // The reaction to a notification it registered for; none in the base.
  virtual void listener(const char* name, void* data1, void* data2) {}
};

class CNotificationCenter {
 public:
  // The one centre, made on first use.
  static CNotificationCenter* getDefaultCenter();
  // Deletes the centre (a later getDefaultCenter makes a new, empty one); the
  // observers stay.
  static void destroy();

  // Registers the observer for the name (a copy is kept); the same pair
  // registered twice hears each post twice.
  void addObserver(CObserver* observer, const char* name);
  // Every registration of the observer goes.
  void removeObserver(const CObserver* observer);
  // Calls the listener of each observer registered under the name, in the
  // order they registered. An observer a listener destroys is not called; a
  // listener never destroys the centre.
  void postNotification(const char* name, void* data1 = nullptr, void* data2 = nullptr);

 private:
  friend class CObserver;
  CNotificationCenter() = default;

  struct Registration {
    std::string name;
    CObserver* observer;
  };
  bool IsRegistered(const Registration& r) const;

  std::vector<Registration> mRegistrations;
  static inline CNotificationCenter* _defaultCenter = nullptr;
};
