// SIGTERM and SIGINT end the process within a second, whatever the game is doing. The first one
// asks the kit to close the window, which the game answers by ending as it does when the player
// closes it. A game that does not take that up at once (it is loading a file, or waiting for the
// display) is ended by the signal itself, and so is every process that gets a second signal.
#pragma once

namespace kit::sdl {

// Installs the handlers once per process, in place of SDL's (which only queue a quit event that
// a blocked game never reads). Does nothing when SDL_NO_SIGNAL_HANDLERS asked for no handlers
// before the first call.
void CatchStopSignals();
// True once a stop signal arrived: the kit closes the window.
bool StopRequested();
// The kit calls this when it has closed the window for a stop signal, so the process is given
// the rest of the second to end in order.
void StopTaken();

}  // namespace kit::sdl
