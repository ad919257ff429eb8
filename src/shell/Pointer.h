#pragma once
// The screen's mouse pointer as one shape that routines save and restore:
// the hourglass while a command runs, the arrow over a message shown meanwhile.

#include <Qt>

namespace nodrava::shell {

// The arrow when no shape is set.
Qt::CursorShape mousePointer();
// ArrowCursor is the default: it clears every shape that was set.
void setMousePointer(Qt::CursorShape shape);

}  // namespace nodrava::shell
