#pragma once

class AppDelegate;

// What the platform calls when the game's native code starts: one debug line to the system
// log under the tag "main", then a new application delegate, kept in a process-wide holder. A
// delegate left from an earlier start is destroyed (with its teardown) once the new one exists,
// so there is exactly one. Returns the new delegate.
AppDelegate* nativeStart();
// The delegate of the latest start, or null.
AppDelegate* getApplicationDelegate();
// Destroys the held delegate: the game's teardown. The platform calls it while the engine
// (director, view, audio device) still stands.
void releaseApplicationDelegate();
