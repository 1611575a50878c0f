// The page's entry: the game on the web backend, or on a keys replay of it (the test hook). The
// page hands in its address once, as arguments (see page_address.h).
#include <cstdio>
#include <memory>

#include "kit/backend.h"
#include "kit/web/keys_replay.h"
#include "kit/web/page_address.h"
#include "kit/web/stage_from_link.h"
#include "kit/web/web_backend.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  const kit::web::PageAddress address = kit::web::ReadPageAddress(argc, argv);
  auto web = std::make_unique<kit::web::WebBackend>();
  kit::web::GiveLinkedStage(*web, address.stageCode);
  kit::web::ReplayChoice choice = kit::web::WrapForReplay(std::move(web), address);
  if (!choice.ok) return 2;
  kit::SetBackend(std::move(choice.backend));
  kit::web::StartLinkedStageFromColumn(address.fromColumn);
  const int code = GameMain();
  kit::SetBackend(nullptr);
  kit::web::FinishReplay(choice, code);
  return code;
}
