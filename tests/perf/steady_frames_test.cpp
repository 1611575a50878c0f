// Frames in steady state allocate nothing: the run loop and every menu, drawn by the SDL backend
// headless, after warm-up (pictures decoded and scaled, fonts opened, strings rendered). Every
// operator new of this test program is counted, and so is every allocation SDL makes through its
// own allocator.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <ostream>
#include <set>
#include <string>

#include "kit/data_path.h"
#include "kit/script/scripted_input.h"
#include "kit/sdl/sdl_backend.h"
#include "shell/shell.h"
#include "sim/run_driver.h"
#include "solver/solve.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> newCalls{0};
std::atomic<long> sdlAllocations{0};

void* Allocate(std::size_t size) {
  if (counting) ++newCalls;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  if (counting) ++newCalls;
  const std::size_t alignment = static_cast<std::size_t>(align);
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// SDL's allocator, counted and passed on to the one SDL came with.
SDL_malloc_func sdlMalloc;
SDL_calloc_func sdlCalloc;
SDL_realloc_func sdlRealloc;
SDL_free_func sdlFree;

void CountSdlAllocations() {
  static const bool installed = [] {
    SDL_GetOriginalMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
    SDL_SetMemoryFunctions(
        [](size_t size) {
          if (counting) ++sdlAllocations;
          return sdlMalloc(size);
        },
        [](size_t count, size_t size) {
          if (counting) ++sdlAllocations;
          return sdlCalloc(count, size);
        },
        [](void* p, size_t size) {
          if (counting) ++sdlAllocations;
          return sdlRealloc(p, size);
        },
        [](void* p) { sdlFree(p); });
    return true;
  }();
  (void)installed;
}

constexpr int kWarmUpFrames = 100;
constexpr int kCountedFrames = 200;

// The SDL backend headless; Space held in the chosen run frames; counting switched on for the
// frames after the warm-up, and the window closed after them.
void InstallCountingKit(const std::set<int>& spaceFrames) {
  auto input = std::make_unique<kit::ScriptedInput>(std::make_unique<kit::sdl::SdlBackend>(
      kit::sdl::SdlOptions{.headless = true, .audio = false}));
  // Run frame r is overall frame r + 1: the frame being prepared is one after the run frame.
  input->SetKeySource([&spaceFrames](int frame, int code) {
    return code == kKeySpace && spaceFrames.count(frame - 1) != 0;
  });
  input->AfterPresent([](int frame) {
    counting = frame >= kWarmUpFrames && frame < kWarmUpFrames + kCountedFrames;
  });
  input->CloseAfterFrame(kWarmUpFrames + kCountedFrames);
  kit::SetBackend(std::move(input));
}

std::set<int> SolvedStage1() {
  sim::InstallQuietScriptedKit();
  std::string error;
  const bool loaded =
      sim::LoadCourse(std::filesystem::path(CAGE_DATA_DIR) / "ステージ" / "Stage1.txt", error);
  EXPECT_TRUE(loaded) << error;
  return loaded ? solver::SolveCourse().spaceFrames : std::set<int>{};
}

struct Case {
  const char* name;
  SceneId scene;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SteadyFrames : public testing::TestWithParam<Case> {};

TEST_P(SteadyFrames, AllocateNothing) {
  CountSdlAllocations();
  // The run plays stage 1 with the inputs that clear it, so it outlasts the frames counted.
  const std::set<int> space = GetParam().scene == SceneStage1 ? SolvedStage1() : std::set<int>{};
  kit::SetDataDirectory(CAGE_DATA_DIR);
  InstallCountingKit(space);
  currentScene = GetParam().scene;
  nextScene = SceneNone;
  newCalls = 0;
  sdlAllocations = 0;
  GameMain();
  counting = false;
  kit::SetBackend(nullptr);

  EXPECT_EQ(newCalls, 0) << "operator new calls in " << kCountedFrames << " frames of "
                         << GetParam().name;
  EXPECT_EQ(sdlAllocations, 0) << "SDL allocations in " << kCountedFrames << " frames of "
                               << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, SteadyFrames,
                         testing::Values(Case{"the run", SceneStage1},
                                         Case{"the title", SceneTitle},
                                         Case{"the stage select", SceneStageSelect},
                                         Case{"the game-over menu", SceneGameOver},
                                         Case{"the stage-clear screen", SceneStageClear}),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(SceneName(info.param.scene)).substr(5);
                         });

}  // namespace
