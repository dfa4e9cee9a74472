#pragma once

struct xcb_connection_t;

namespace almanova {

// The connection to the X server Qt talks through; null when the program does not run on X11.
xcb_connection_t* X11Connection();

} // namespace almanova
