// The application's title: the program's own name while it starts, the
// exporter's title once the environment is up. It names the program in the
// logon and in the taskbar entry of an iconified wizard; the captions of
// the windows stay the texts they are given (Qt's display name would be
// appended to every one of them on X11).
#pragma once

class QWidget;

namespace rendo {

class TLinkRoad;

void ShowStartingTitle();
// After a successful start of the road.
void ShowExporterTitle(TLinkRoad& road);
// The window's icon text becomes the application title.
void ApplyApplicationTitle(QWidget* window);

}  // namespace rendo
