// The page's entry: the game on the web backend, or on a keys replay of it (the test hook).
#include <cstdio>
#include <memory>

#include "kit/backend.h"
#include "kit/web/keys_replay.h"
#include "kit/web/stage_from_link.h"
#include "kit/web/web_backend.h"
#include "shell/shell.h"

int main() {
  auto web = std::make_unique<kit::web::WebBackend>();
  kit::web::GiveLinkedStage(*web);
  kit::web::ReplayChoice choice = kit::web::WrapForReplay(std::move(web));
  if (!choice.ok) return 2;
  kit::SetBackend(std::move(choice.backend));
  kit::web::StartLinkedStageFromColumn();
  const int code = GameMain();
  kit::SetBackend(nullptr);
  kit::web::FinishReplay(choice, code);
  return code;
}
