#pragma once

namespace kestrolan {

// Without a session bus, D-Bus libraries start one of their own on the X display ("autolaunch"),
// and the key store then has the bus start a keyring daemon: both outlive the program, and a
// terminal restarted all day would collect them. When no bus is announced, this points the
// libraries at an address that refuses, so the key store reports itself unavailable instead.
// Call before anything opens D-Bus, before the application object exists.
void refuseBusAutolaunch();

} // namespace kestrolan
