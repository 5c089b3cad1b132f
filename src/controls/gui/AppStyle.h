// The program's look over the platform's style. Qt draws focus frames only
// in a window in which Tab has been pressed, so a control focused by a click
// or by the program looks unfocused; and some styles draw a focused button
// as they draw the default button. Here the focus is always drawn, a
// focused button shows a frame inside, and a password shows one "*" for
// each character.
#pragma once

namespace rendo {

// Once per application; later calls do nothing. Every window of the program
// calls it, so that it holds wherever a window is made.
void InstallAppStyle();

}  // namespace rendo
