/*
 * Plays the game in small steps between frames. Each step asks which procedure is current, moves
 * to the matching phase and lets that phase tap or hand over to the bot, with input pushed to the
 * host. A level counts as finished only when the menu follows a game over. Reaching the asked-for
 * number of levels, or waiting too long in a phase, asks the host to quit, and later steps then
 * return at once.
 */
#include "app/autopilot.h"
#include "app/player_io.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/app_host.h"
#include "engine/ui/button.h"
#include "framework/base/base_component.h"
#include "framework/entity/entity_manager.h"
#include "framework/fsm/fsm_manager.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_form_logic.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/builtin_view_component.h"
#include "game/core/fsm_extension.h"
#include "game/core/gf.h"
#include "game/procedures/game_over_procedure.h"
#include "game/procedures/game_procedure.h"
#include "game/procedures/menu_procedure.h"
#include "game/progress/user_data_component.h"
#include "game/ui/ui_extension.h"

namespace app {
namespace {

// Unscaled seconds after a click before the phases tap again, about 30 steps at 60 frames a
// second. The bot's own input does not wait for it.
constexpr float kTapInterval = 0.5f;

long ResidentKb() {
  std::ifstream in("/proc/self/status");
  if (!in) return -1;
  std::ostringstream text;
  text << in.rdbuf();
  return ResidentKbOf(text.str());
}

// Heap blocks in use, in kB (-1 where the C library does not tell): beside the resident figure it
// tells memory still held from memory freed but not yet given back.
long HeapInUseKb() {
// Under AddressSanitizer glibc's heap is not the one in use.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  const struct mallinfo2 info = mallinfo2();
  // glibc counts large blocks that it maps separately in hblkhd, not in uordblks, so the sum needs
  // both.
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#else
  return -1;
#endif
}

}  // namespace

// Compares the key only at the start of a line, so the same text inside another line does not
// match. For "Name:\tx\nVmRSS:\t 5120 kB" it skips to position 8, passes the blanks and returns
// 5120, as from_chars stops at the space.
long ResidentKbOf(std::string_view procStatus) {
  constexpr std::string_view kKey = "VmRSS:";
  size_t at = 0;
  while (at < procStatus.size() && procStatus.compare(at, kKey.size(), kKey) != 0) {
    const size_t eol = procStatus.find('\n', at);
    if (eol == std::string_view::npos) return -1;
    at = eol + 1;
  }
  // A text whose last line ends in a line break leaves `at` at its very end when nothing matched.
  if (at >= procStatus.size()) return -1;
  at = procStatus.find_first_not_of(" \t", at + kKey.size());
  if (at == std::string_view::npos) return -1;
  long kb = -1;
  const auto [end, ec] = std::from_chars(procStatus.data() + at, procStatus.data() + procStatus.size(), kb);
  if (ec != std::errc() || end == procStatus.data() + at) return -1;
  return kb;
}

// The host and the stream are borrowed: both must outlive this object, and the stream is not
// closed here.
Autopilot::Autopilot(eng::AppHost& host, AutopilotOptions options, std::FILE* out)
    : host_(host), options_(options), out_(out) {}

// Sends only the press. The next BetweenFrames sends the release at the same point, so a frame
// runs with the button down.
void Autopilot::Click(const eng::Vec2& screen) {
  PushMouseButton(host_, screen, true);
  clickHeld_ = true;
  clickAt_ = screen;
  tapCooldown_ = kTapInterval;
}

bool Autopilot::TapNode(eng::Node& node) {
  eng::Vec2 screen;
  if (!ScreenPointOf(node, screen)) return false;
  Click(screen);
  return true;
}

// The first button with the tag that can be pressed decides the result: if it has no screen point,
// no other is tried.
bool Autopilot::TapTaggedButton(eng::Node& root, const std::string& tag) {
  for (eng::Button* button : root.GetComponentsInChildren<eng::Button>()) {
    if (button->GetNode().CompareTag(tag) && button->IsInteractable()) return TapNode(button->GetNode());
  }
  return false;
}

bool Autopilot::TapTipsButton() {
  eng::Node* tips = game::GF::BuiltinView ? game::GF::BuiltinView->tipsDialog.Get() : nullptr;
  if (!tips || !tips->ActiveInHierarchy()) return false;
  // The last shown button is the one that goes on (or only closes the tips).
  const std::vector<eng::Button*> buttons = tips->GetComponentsInChildren<eng::Button>();
  if (buttons.empty()) return false;
  return TapNode(buttons.back()->GetNode());
}

// The held click is released before anything else, so a new press cannot come ahead of the old
// release.
void Autopilot::BetweenFrames() {
  if (completed_ || gaveUp_) return;
  if (clickHeld_) {
    PushMouseButton(host_, clickAt_, false);
    clickHeld_ = false;
  }
  const auto now = std::chrono::steady_clock::now();
  // The phase is still the one from the last step, so the step that enters a level adds nothing,
  // while the one that first sees its game over still adds the level's last frame.
  if (phase_ == Phase::Playing && lastFrame_ != std::chrono::steady_clock::time_point{}) {
    playingWallSeconds_ += std::chrono::duration<double>(now - lastFrame_).count();
    ++playingFrames_;
  }
  lastFrame_ = now;
  if (!game::GF::Fsm || !game::GF::Instance) return;
  const float dt = game::GF::Instance->GetWorld().GetTime().DeltaTime();
  const float realDt = game::GF::Instance->GetWorld().GetTime().UnscaledDeltaTime();
  tapCooldown_ = std::max(0.0f, tapCooldown_ - realDt);
  // A different machine means a restart: the bot goes and the phase returns to Menu, so a game
  // over still pending is not counted as a level.
  if (framework_ != game::GF::Fsm) {
    LetGo();
    framework_ = game::GF::Fsm;
    phase_ = Phase::Menu;
    waited_ = 0.0f;
  }
  // In a procedure that is none of the three below, or when there is none, the phase and its
  // waiting time stand still.
  fw::ProcedureBase* current = game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm);
  if (dynamic_cast<game::MenuProcedure*>(current)) {
    LetGo();
    if (phase_ == Phase::GameOver) FinishLevel();
    phase_ = Phase::Menu;
    AtMenu(realDt);
  } else if (dynamic_cast<game::GameProcedure*>(current)) {
    if (phase_ != Phase::Playing) {
      phase_ = Phase::Playing;
      levelTime_ = 0.0f;
      waited_ = 0.0f;
      playingWallSeconds_ = 0.0;
      playingFrames_ = 0;
      // Noted on entry, so the report names the level that was played even if GAME_LEVEL has
      // changed by then.
      playedLevel_ = game::GF::UserData ? game::GF::UserData->GAME_LEVEL() : 0;
    }
    Playing(dt, realDt);
  } else if (auto* over = dynamic_cast<game::GameOverProcedure*>(current)) {
    if (phase_ != Phase::GameOver) {
      phase_ = Phase::GameOver;
      // Read now because the report is written at the menu, when this procedure is no longer the
      // current one.
      lastWin_ = over->IsWin();
      waited_ = 0.0f;
      LetGo();
    }
    AtGameOver(realDt);
  }
}

// Without a bot this does nothing, so it may be called on every menu step without sending stray
// releases.
void Autopilot::LetGo() {
  if (!bot_) return;
  bot_->Stop();
  bot_.reset();
  // A drag under way ends with the button's release, or the next tap would start as a drag.
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(host_.Window(), &w, &h);
  PushMouseButton(host_, eng::Vec2(0.5f * static_cast<float>(w), 0.3f * static_cast<float>(h)), false);
}

void Autopilot::AtMenu(float realDt) {
  waited_ += realDt;
  if (waited_ > kMenuPatience) {
    GiveUp("the menu offered no level to start");
    return;
  }
  if (tapCooldown_ > 0.0f) return;
  if (TapTipsButton()) return;
  auto* menu = dynamic_cast<game::MenuProcedure*>(game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm));
  if (!menu || !menu->IsWaitingForTap()) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(host_.Window(), &w, &h);
  // A point of the open map: not on a button, not on any other part of the menu form.
  for (const eng::Vec2 at : {eng::Vec2(0.5f, 0.5f), eng::Vec2(0.5f, 0.4f), eng::Vec2(0.3f, 0.55f),
                             eng::Vec2(0.7f, 0.55f), eng::Vec2(0.5f, 0.65f), eng::Vec2(0.2f, 0.3f)}) {
    // The points are fractions of the drawable size: (0.3, 0.55) on 1080 x 1920 is (324, 1056). If
    // all of them are covered, nothing is clicked and no cooldown starts, so the next step tries
    // again.
    const eng::Vec2 screen(at.x * static_cast<float>(w), at.y * static_cast<float>(h));
    if (!game::GF::IsPointerOverUIObject(screen)) {
      Click(screen);
      return;
    }
  }
}

// Uses two clocks: `dt` feeds the level time that is reported, `realDt` the patience.
void Autopilot::Playing(float dt, float realDt) {
  levelTime_ += dt;
  // Counted on the unscaled clock, so a level that stays paused is given up too.
  waited_ += realDt;
  if (waited_ > kLevelPatience) {
    const bool paused = game::GF::Base && game::GF::Base->IsGamePaused();
    const int top = game::GF::UI ? game::UIExtension::GetTopUIFormId(*game::GF::UI) : -1;
    GiveUp("level " + std::to_string(playedLevel_) + " did not end (game " + (paused ? "paused" : "running") +
           ", top form " + std::to_string(top) + ")");
    return;
  }
  // Made on the level's first step, as LetGo removed the last one. The number depends only on the
  // levels finished, 1 for the first and 2 for the second, so a repeated run passes the same
  // values.
  if (!bot_) bot_.emplace(host_, BotSkill::Strong(), static_cast<unsigned>(levelsPlayed_ + 1));
  // The bot is stopped and skips this step so that its input does not mix with the click. It stays
  // in place and carries on with the next step.
  if (tapCooldown_ <= 0.0f && TapTipsButton()) {
    bot_->Stop();
    return;
  }
  bot_->BetweenFrames();
}

void Autopilot::AtGameOver(float realDt) {
  waited_ += realDt;
  if (waited_ > kMenuPatience) {
    GiveUp("the game-over screen did not lead back to the menu");
    return;
  }
  if (tapCooldown_ > 0.0f) return;
  if (TapTipsButton()) return;
  auto* over = dynamic_cast<game::GameOverProcedure*>(game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm));
  // The form may not be open yet. It is looked up again on later steps, and the claim tap is
  // repeated after each cooldown, until the procedure changes or patience runs out.
  fw::UIForm* form = over && game::GF::UI ? game::GF::UI->GetUIForm(over->GameOverViewId()) : nullptr;
  if (form) TapTaggedButton(form->GetNode(), "CLAIM");
}

// Runs on the first menu step after a game over, so the money shown is the amount after the claim
// tap.
void Autopilot::FinishLevel() {
  ++levelsPlayed_;
  const int money = game::GF::UserData ? game::GF::UserData->MONEY() : 0;
  char line[128];
  std::snprintf(line, sizeof line, "level %d: %s in %.1f s, money %d", playedLevel_, lastWin_ ? "won" : "lost",
                static_cast<double>(levelTime_), money);
  lastLine_ = line;
  std::fprintf(out_, "%s\n", line);
  // Flushed at once, so the line is not lost in a buffer if the run ends abruptly later.
  std::fflush(out_);
  eng::Log::Info("Autopilot: {}", lastLine_);
  if (options_.soakReport) ReportSoak();
  waited_ = 0.0f;
  // With `levels` 3 the third finish ends the run; with 0 it goes on until something else stops
  // it.
  if (options_.levels > 0 && levelsPlayed_ >= options_.levels) {
    completed_ = true;
    host_.RequestQuit();
  }
}

void Autopilot::ReportSoak() {
  size_t pooled = 0;
  if (game::GF::Entity) {
    for (const fw::EntityGroup* group : game::GF::Entity->GetAllEntityGroups()) pooled += group->PooledCount();
  }
  const size_t forms = game::GF::UI ? game::GF::UI->GetAllLoadedUIForms().size() : 0;
  // 30 seconds over 1800 frames gives 16.667 ms. The check avoids dividing by zero when no frame
  // was counted.
  const double frameMs = playingFrames_ > 0 ? playingWallSeconds_ * 1000.0 / static_cast<double>(playingFrames_) : 0.0;
  std::fprintf(out_, "soak %d: rss_kb %ld, heap_kb %ld, pooled %zu, forms %zu, frame_ms %.3f\n", levelsPlayed_,
               ResidentKb(), HeapInUseKb(), pooled, forms, frameMs);
  std::fflush(out_);
}

// Callers must return right after this: LetGo has removed the bot, and going on in Playing would
// make a new one. `completed_` stays false, which tells this end from a finished run.
void Autopilot::GiveUp(const std::string& why) {
  gaveUp_ = true;
  LetGo();
  std::fprintf(out_, "autopilot: %s\n", why.c_str());
  std::fflush(out_);
  eng::Log::Error("Autopilot: {}", why);
  host_.RequestQuit();
}

}  // namespace app
