#pragma once

class CAAnimation;

class CAAnimationDelegate {
public:
  virtual ~CAAnimationDelegate() = default;
  virtual void animationDidStart(CAAnimation&) {}
  virtual void animationDidStop(CAAnimation&, bool finished) { (void)finished; }
};
