#pragma once

// A person's click or key reaches the program as an X event stamped with the X server's time, and
// Qt stamps what it next asks of the X server with the last time it saw: a window's activation,
// and the focus it sets itself when the window to activate is kept below the focused one (a menu
// handing the focus back). The control server's events are put into Qt directly and carry no
// time, so such a request would go out with the time of some older event, and the X server
// ignores a focus change older than the last one. Called before each such event, this moves Qt's
// time to the server's now, as the person's event would. Does nothing on other platforms.
void stampWithServerTime();
