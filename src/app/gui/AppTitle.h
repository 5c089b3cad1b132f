// The application's title: the program's own name while it starts, the
// exporter's title once the environment is up. Every window of the program
// carries it (the window system adds it to their captions).
#pragma once

namespace rendo {

class TLinkRoad;

void ShowStartingTitle();
// After a successful start of the road.
void ShowExporterTitle(TLinkRoad& road);

}  // namespace rendo
