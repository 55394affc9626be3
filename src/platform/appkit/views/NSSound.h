#pragma once

// The system's alert sound. Under test a beep is only counted (see testing/AppRecords).
class NSSound {
public:
  static void beep();
};

inline void NSBeep() { NSSound::beep(); }
