// The game end to end on a data folder in which a stage file, a picture or a tune is not a file at
// all: a folder, a FIFO, a device or a socket stands in its place. A stage file that is no file
// cannot be opened: the game ends with status 1, as for a missing one. A picture or tune that is
// no file is refused with one line, and the game goes on. Nothing waits for a FIFO's writer or
// reads a device.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "harness.h"

namespace e2e {
namespace {

struct Kind {
  const char* name;
  // Puts the thing at `path`; returns a descriptor to close afterwards, or -1.
  std::function<int(const fs::path& path)> make;
};

const Kind kKinds[] = {
    {"Folder",
     [](const fs::path& p) {
       fs::create_directory(p);
       return -1;
     }},
    {"Fifo",
     [](const fs::path& p) {
       EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
       return -1;
     }},
    {"DevZero",
     [](const fs::path& p) {
       fs::create_symlink("/dev/zero", p);
       return -1;
     }},
    {"Socket",
     [](const fs::path& p) {
       const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       EXPECT_LT(p.string().size(), sizeof address.sun_path);
       std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
       EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
       return fd;
     }},
};

struct Place {
  const char* name;
  const char* file;  // under the data folder
  bool endsTheGame;
};

const Place kPlaces[] = {
    {"Stage", "ステージ/Stage1.txt", true},
    {"Picture", "画像/back.jpg", false},
    {"Tune", "音楽/てってこハムスター.mid", false},
};

int LinesNaming(const std::string& errors, const fs::path& file) {
  std::istringstream in(errors);
  int count = 0;
  for (std::string line; std::getline(in, line);)
    count += line.find(file.string()) != std::string::npos;
  return count;
}

class NoFileInData : public testing::TestWithParam<std::tuple<Place, Kind>> {};

TEST_P(NoFileInData, EndsAsForAMissingStageOrGoesOnWithOneLine) {
  const auto& [place, kind] = GetParam();
  // A short folder name: a socket's path has room for about a hundred bytes.
  const fs::path data = ScratchDir("h") / "d";
  fs::copy(DataDir(), data, fs::copy_options::recursive);
  const fs::path file = data / place.file;
  fs::remove(file);
  const int keep = kind.make(file);

  // Enter on the title and on the stage select: stage 1 starts with frame 6.
  Keys keys;
  keys.Press(2, "enter").Press(5, "enter");
  const fs::path script = ScratchDir("keys") / "keys.txt";
  std::ofstream(script) << keys.str();
  ProcessResult played =
      RunCommand({"env", "SDL_AUDIODRIVER=dummy", CAGE_SIM, "play", script.string(), "--data",
                  data.string(), "--audio", "--close-at", "40"});
  if (keep >= 0) ::close(keep);
  fs::remove_all(data.parent_path());

  const std::vector<std::string> expected =
      place.endsTheGame ? std::vector<std::string>{SceneLine(3, "SceneStageSelect"),
                                                   SceneLine(6, "SceneStage1"), "exit,1"}
                        : std::vector<std::string>{SceneLine(3, "SceneStageSelect"),
                                                   SceneLine(6, "SceneStage1"), "exit,0"};
  EXPECT_EQ(played.status, place.endsTheGame ? 1 : 0) << played.errors;
  EXPECT_EQ(played.lines, expected) << played.errors;
  EXPECT_EQ(LinesNaming(played.errors, file), 1) << played.errors;
}

INSTANTIATE_TEST_SUITE_P(Kinds, NoFileInData,
                         testing::Combine(testing::ValuesIn(kPlaces), testing::ValuesIn(kKinds)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "As" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace e2e
