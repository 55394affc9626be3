#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// Base of every object that receives actions or selector-based calls. Identity is
// the object itself; the action table maps selector texts ("takeAction",
// "openRecentBook:") to handlers, which is what responder chains, target/action
// dispatch and menu validation consult.
class NSObject : public std::enable_shared_from_this<NSObject> {
public:
  using ActionHandler = std::function<void(const std::any& with)>;

  NSObject();
  NSObject(const NSObject&) = delete;
  NSObject& operator=(const NSObject&) = delete;
  virtual ~NSObject();

  // Second step of construction, run by make<T> once the object is owned by its
  // shared_ptr: the place for steps that hand out the object itself.
  virtual void didMake() {}

  virtual bool isEqual(const NSObject* other) const;
  virtual std::size_t hash() const;
  // "<TypeName: 0x...>" unless a subclass says more.
  virtual std::string description() const;

  void addAction(const std::string& selector, ActionHandler handler);
  template <class T>
  void addAction(const std::string& selector, void (T::*method)(const std::any&))
  {
    T* self = static_cast<T*>(this);
    addAction(selector, [self, method](const std::any& with) { (self->*method)(with); });
  }
  template <class T>
  void addAction(const std::string& selector, void (T::*method)())
  {
    T* self = static_cast<T*>(this);
    addAction(selector, [self, method](const std::any&) { (self->*method)(); });
  }
  void removeAction(const std::string& selector);

  virtual bool respondsToSelector(const std::string& selector) const;
  // Runs the handler registered for the selector; false when there is none.
  bool perform(const std::string& selector, const std::any& with = {});

  // Perform-after-delay. The request holds its target until it runs or is cancelled.
  // Without work the target's own handler for the selector runs.
  static void perform(std::shared_ptr<NSObject> target, const std::string& selector, double delay,
                      std::function<void()> work = {});
  static void cancelPreviousPerformRequests(const NSObject* target);
  static void cancelPreviousPerformRequests(const NSObject* target, const std::string& selector);

private:
  struct Actions;
  std::unique_ptr<Actions> actions_;
};
