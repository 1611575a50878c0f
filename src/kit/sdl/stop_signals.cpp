#include "kit/sdl/stop_signals.h"

#include <SDL.h>
#include <pthread.h>
#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace kit::sdl {
namespace {

using Clock = std::chrono::steady_clock;
// How long the game has to close its window after a signal, and to end after that.
constexpr auto kTimeToTake = std::chrono::milliseconds(400);
constexpr auto kTimeToEnd = std::chrono::milliseconds(900);

std::atomic<int> signalsSeen{0};
std::atomic<int> firstSignal{0};
std::atomic<bool> taken{false};
sem_t arrived;

// Ends the process as the signal's default action would.
[[noreturn]] void EndBy(int signal) {
  std::signal(signal, SIG_DFL);
  // Inside its own handler the signal is blocked: let it through.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal);
  std::_Exit(128 + signal);
}

// Only async-signal-safe calls here.
void OnStopSignal(int signal) {
  if (signalsSeen.fetch_add(1) > 0) EndBy(signal);
  firstSignal = signal;
  sem_post(&arrived);
}

void Watch() {
  while (sem_wait(&arrived) != 0 && errno == EINTR) {
  }
  const Clock::time_point start = Clock::now();
  // Wakes a game waiting for events; the flag covers one that reads no events.
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  while (Clock::now() - start < kTimeToTake && !taken) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (taken) std::this_thread::sleep_until(start + kTimeToEnd);
  EndBy(firstSignal);
}

bool caught = false;

}  // namespace

void CatchStopSignals() {
  if (caught) return;
  if (SDL_GetHintBoolean(SDL_HINT_NO_SIGNAL_HANDLERS, SDL_FALSE)) return;
  caught = true;
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  sem_init(&arrived, 0, 0);
  std::thread(Watch).detach();
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Calls the game was blocked in carry on, so no read ends early and is taken for the file's end.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool StopRequested() { return signalsSeen > 0; }

void StopTaken() { taken = true; }

}  // namespace kit::sdl
