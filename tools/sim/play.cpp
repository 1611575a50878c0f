/*
 * Turns the arguments of the play command into checked options, then runs the real game with them.
 * Parsing also reads the keys script, so a bad option or script is refused before a backend is
 * installed. PlayGame wraps the SDL backend in scripted input, hangs the screenshots and scene
 * lines on its per-frame hooks, and hands it to the kit before GameMain starts. Scene and exit
 * lines go to stdout, statistics and errors to stderr. The exitPrinted flag is shared with a
 * process-exit handler, so the exit line comes out once whether GameMain returns or the process
 * ends inside it.
 */
#include "sim/play.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kit/command_line.h"
#include "kit/data_path.h"
#include "kit/given_file.h"
#include "kit/script/scripted_input.h"
#include "kit/sdl/sdl_backend.h"
#include "play/scene_lines.h"
#include "shell/shell.h"
#include "sim/from_column.h"
#include "sim/run_driver.h"
#include "sim/text_file.h"

namespace sim {
namespace {

// The whole text must be a number in range: "12" gives 12, while "", "12x", "+5" and "0" give
// nullopt. A number too big for int comes back from from_chars as an error.
std::optional<int> FrameNumber(std::string_view text) {
  int frame = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frame);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || frame < 1 ||
      frame > kit::script::kMaxScriptFrame) {
    return std::nullopt;
  }
  return frame;
}

// Resident memory now and the most it has been, in KiB, from /proc/self/status. The kernel's
// high-water mark may lag the current figure, so the peak is also never below a figure seen.
struct Memory {
  long residentKib = -1;
  long peakKib = -1;
};

Memory ReadMemory() {
  // Kept from call to call, so the reported peak cannot fall during the process. With VmRSS at
  // 5200 and VmHWM at 5000 the peak is given as 5200. A resident figure that cannot be read stays
  // -1.
  static long highestSeen = -1;
  Memory memory;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
      if (std::strncmp(line, "VmRSS:", 6) == 0) memory.residentKib = std::atol(line + 6);
      if (std::strncmp(line, "VmHWM:", 6) == 0) memory.peakKib = std::atol(line + 6);
    }
    std::fclose(status);
  }
  highestSeen = std::max({highestSeen, memory.residentKib, memory.peakKib});
  memory.peakKib = highestSeen;
  return memory;
}

void PrintStats(int frame, const char* what, int handles, int files) {
  const Memory memory = ReadMemory();
  std::fprintf(stderr, "stats,%d,%s,%ld,%ld,%d,%d\n", frame, what, memory.residentKib,
               memory.peakKib, handles, files);
}

// The game's exit(1) (a stage file that cannot be opened) still ends the output properly.
bool exitPrinted = false;
// exit() runs this without returning through PlayGame, so the line at its end is not reached.
// After a normal return the flag is already set and nothing is printed twice.
void PrintExitOnProcessExit() {
  if (!exitPrinted) play::PrintExit(1, stdout);
}

}  // namespace

std::optional<PlayOptions> ParsePlayArguments(const std::vector<std::string>& args,
                                              std::string& error) {
  static constexpr kit::OptionSpec kOptions[] = {
      {"--data", true},     {"--stage", true}, {"--from-column", true},
      {"--close-at", true}, {"--shot", true},  {"--stats"},
      {"--audio"},
  };
  // A command line the tool cannot take says where its usage is.
  const auto usageError = [&](const std::string& what) {
    // `what` may be `error` itself, as in the first call below; the right-hand side is built in
    // full before the assignment overwrites it.
    error = "play: " + what + kit::SeeHelp("cagerunner-sim");
    return std::nullopt;
  };
  const auto split = kit::SplitCommandLine(args, kOptions, error);
  if (!split) return usageError(error);
  if (split->operands.empty()) return usageError("a keys script is needed");
  if (split->operands.size() > 1) {
    return usageError("one keys script only, not \"" + split->operands[1] + "\" as well");
  }
  PlayOptions options;
  options.keysFile = split->operands[0];
  std::optional<int> closeAt;
  for (const kit::GivenOption& option : split->options) {
    const std::string& value = option.value;
    if (option.name == "--data") {
      // fontconfig resolves the kit's fonts.conf against its own folder, so the folder is named
      // absolutely.
      options.dataDir = std::filesystem::absolute(value);
    } else if (option.name == "--stage") {
      options.stageFile = value;
    } else if (option.name == "--from-column") {
      options.fromColumn = ParseColumn(value, error);
      if (!options.fromColumn) {
        error = "play: " + error;
        return std::nullopt;
      }
    } else if (option.name == "--stats") {
      options.stats = true;
    } else if (option.name == "--audio") {
      options.audio = true;
    } else if (option.name == "--close-at") {
      closeAt = FrameNumber(value);
      if (!closeAt) {
        error = "play: --close-at takes a frame number 1-999999999, not \"" + value + "\"";
        return std::nullopt;
      }
    } else if (option.name == "--shot") {
      const size_t eq = value.find('=');
      // Without "=" eq is npos and substr takes the whole value, so the test for npos below is
      // still needed: "12" alone is a good frame number but no shot. "12=a.png" gives frame 12 and
      // file a.png.
      const auto frame = FrameNumber(std::string_view(value).substr(0, eq));
      if (eq == std::string::npos || !frame || eq + 1 == value.size()) {
        error =
            "play: --shot takes N=FILE.png, N a frame number 1-999999999, not \"" + value + "\"";
        return std::nullopt;
      }
      // emplace leaves an existing entry alone and reports it, and the key is the parsed number,
      // so "7=a.png" and "07=b.png" clash.
      if (!options.shots.emplace(*frame, value.substr(eq + 1)).second) {
        error = "play: two --shot options for frame " + std::to_string(*frame);
        return std::nullopt;
      }
    }
  }

  // Checked after the loop because the two options may come in either order.
  if (options.fromColumn && !options.stageFile) {
    error = "play: --from-column needs --stage";
    return std::nullopt;
  }

  std::string text;
  if (!ReadTextFile(options.keysFile, kit::script::kMaxScriptBytes, text, error)) {
    return std::nullopt;
  }
  auto keys = kit::script::ParseKeysScript(text, error);
  if (!keys) {
    error = options.keysFile.string() + ": " + error;
    return std::nullopt;
  }
  options.keys = std::move(*keys);

  // The map is ordered by frame, so its last key is the latest shot. With a script ending at frame
  // 120 and a shot at 300, the window closes after 300; adding --close-at 200 makes the same shot
  // an error.
  const int lastShot = options.shots.empty() ? 0 : options.shots.rbegin()->first;
  // Without --close-at the window closes after the last frame the script or a shot names.
  options.closeAt = closeAt.value_or(std::max(options.keys.LastFrame(), lastShot));
  if (lastShot > options.closeAt) {
    error = "play: --shot " + std::to_string(lastShot) + " is after the window closes (frame " +
            std::to_string(options.closeAt) + ")";
    return std::nullopt;
  }
  return options;
}

int PlayGame(const PlayOptions& options) {
  std::optional<kit::GivenFile> givenStage;
  if (options.stageFile) {
    std::string error;
    // givenStage is declared outside this block so that the opened file object lasts until
    // PlayGame returns, past the end of GameMain.
    givenStage = kit::GivenFile::Open(*options.stageFile, error);
    if (!givenStage) {
      std::fprintf(stderr, "cagerunner-sim: %s\n", error.c_str());
      return 1;
    }
    givenStageFile = givenStage->GamePath();
    if (options.fromColumn) {
      // The route is found on the quiet kit, before the game's own kit starts.
      InstallQuietScriptedKit();
      // LoadCourse opens the file through the quiet backend, so that must be installed first.
      // Success and failure both remove it again before going on.
      if (!LoadCourse(*options.stageFile, error) ||
          !StartGivenStageAtColumn(*options.fromColumn, error)) {
        kit::SetBackend(nullptr);
        std::fprintf(stderr, "cagerunner-sim: %s\n", error.c_str());
        return 1;
      }
      kit::SetBackend(nullptr);
      playingGivenStage = false;  // the title's Enter starts it, as ever
    }
  }
  if (options.dataDir) kit::SetDataDirectory(*options.dataDir);
  std::atexit(PrintExitOnProcessExit);
  auto owned = std::make_unique<kit::sdl::SdlBackend>(
      kit::sdl::SdlOptions{.headless = true, .audio = options.audio});
  // Moving the unique_ptrs passes on ownership but leaves the objects where they are, so these
  // references still work once the kit holds the backend.
  kit::sdl::SdlBackend& sdl = *owned;
  auto input = std::make_unique<kit::ScriptedInput>(std::move(owned));
  kit::ScriptedInput& scripted = *input;
  scripted.AddKeys(options.keys);
  scripted.CloseAfterFrame(options.closeAt);

  // Counts down only when a file is written, so a failed save and a frame the game never reached
  // both remain in it. The hooks hold it by reference, which works because GameMain runs inside
  // this function.
  int shotsMissing = static_cast<int>(options.shots.size());
  // Frames are copied only for the screenshots asked for.
  scripted.BeforePresent([&](int frame) { sdl.KeepLastFrame(options.shots.count(frame) != 0); });
  scripted.AfterPresent([&](int frame) {
    auto shot = options.shots.find(frame);
    if (shot != options.shots.end() && sdl.SaveLastFrame(shot->second)) --shotsMissing;
  });
  scripted.OnReadKeyboard([&](int frame) {
    const char* scene = play::PrintSceneSwitch(frame, stdout);
    if (scene && options.stats) {
      PrintStats(frame, scene, scripted.LiveHandleCount(), scripted.OpenFileCount());
    }
  });
  kit::SetBackend(std::move(input));

  int code = GameMain();
  // Read before the backend is given up, since scripted belongs to it. The counts therefore show
  // what was still open when GameMain returned, while the memory figures in the exit line are
  // taken after the release.
  const int presented = scripted.FramesPresented();
  const int handles = scripted.LiveHandleCount();
  const int files = scripted.OpenFileCount();
  kit::SetBackend(nullptr);
  if (options.stats) PrintStats(presented + 1, "exit", handles, files);
  play::PrintExit(code, stdout);
  exitPrinted = true;
  if (shotsMissing > 0) {
    std::fprintf(stderr,
                 "cagerunner-sim: %d screenshot(s) not written (the game presented %d frames)\n",
                 shotsMissing, presented);
    // A nonzero result from the game is kept; only a success is turned into 1 by a missing
    // screenshot.
    if (code == 0) return 1;
  }
  return code;
}

}  // namespace sim
