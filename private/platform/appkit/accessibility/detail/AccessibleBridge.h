#pragma once

#include "platform/appkit/accessibility/NSAccessibility.h"

#include <QAccessible>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NSAccessibilityProtocol;
class NSObject;
class NSWindow;
class QAccessibleInterface;

namespace detail {

// The kit's accessibility model as Qt's accessibility tree, which Qt hands to the
// desktop's screen reader: every view's widget and every window's frame answers
// with the element properties of its view or window. Elements that are not
// accessibility elements are left out and their children lifted; hidden views are
// not in the tree.
//
// Custom rotors are not exposed: Linux screen readers have no rotor. They reach the
// same elements with their own structural navigation, which follows the roles given
// here (headings, text fields, links, buttons, groups).
class AccessibleBridge {
public:
  // Installs the interface factory; the kit's widgets call it as they are made.
  static void ensureInstalled();

  // The interface of a view, a window or an element that is part of a view (an
  // NSAccessibilityElement, registered with Qt on first use); none for others.
  static QAccessibleInterface* interfaceFor(NSObject* element);
  // An element going away: its registered interface goes with it.
  static void forget(const NSObject* element);
  static QAccessible::Role role(const NSAccessibilityProtocol& element);
  // Whether the interface is one of the bridge's (of a view, window, field, part or
  // announcement), told without calling into it.
  static bool isOwn(const QAccessibleInterface* interface);

  // What an element is beyond what Qt 6.4 can say of it: a heading's level, an outline
  // row's depth, place among its siblings and parent, a table row's place, a field's
  // placeholder. AtspiAdaptorExtension tells readers. Empty for Qt's own interfaces.
  struct Extras {
    int level = 0;    // from 1; 0 for none
    int position = 0; // from 1 among the rows of its parent (an outline's rows of one parent); 0 for none
    int setSize = 0;
    QString placeholder;
    // An outline row's parent row, or the outline for a row at its top level.
    QAccessibleInterface* nodeParent = nullptr;
  };
  static Extras extrasOf(QAccessibleInterface* element);

  // A posted notification, told to assistive technologies while one listens. Qt 6.4
  // has no announcement event: each announcement is a notification of the element's
  // window, shown with the text (screen readers speak notifications as they show) and
  // taken out of the tree announcementLifetime seconds after the next turn, so that it
  // is heard once and leaves nothing.
  static void notify(const std::shared_ptr<NSObject>& element, const NSAccessibilityNotificationName& name,
                     const NSAccessibility::UserInfo& userInfo);
  static constexpr double announcementLifetime = 2;
  // How long a removed announcement still answers a reader that asks for its text.
  static constexpr double announcementAnswerTime = 30;
  // The announcements a window's frame shows now, oldest first.
  static std::vector<QAccessibleInterface*> announcements(QAccessibleInterface* window);

  // Changes made while one lives (an input event, an action of an assistive
  // technology) are told as the events screen readers speak: checked and expanded
  // states, values, the selected rows and the row that becomes current, rows shown or
  // hidden by a disclosure. It watches an element, or a window's first responder.
  class ChangeWatch {
  public:
    explicit ChangeWatch(NSObject& element);
    explicit ChangeWatch(NSWindow& window);
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    struct Snapshot;

  private:
    std::unique_ptr<Snapshot> before_;
  };
  // Sees every event the bridge sends, also while no assistive technology listens
  // (tests: Qt drops events then, and the offscreen platform never listens).
  static void setEventObserver(std::function<void(QAccessibleEvent& event)> observer);
};

} // namespace detail
