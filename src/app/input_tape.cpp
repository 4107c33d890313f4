/*
 * Both classes hang one callback on the world's Input phase. The recorder turns the input's state
 * into an InputFrame and hands it to its writer; the player drives the input with the next stored
 * frame, then reads the state back and compares it with that frame.
 */
#include "app/input_tape.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace app {

InputRecorder::InputRecorder(eng::World& world, const std::string& path, const ReplayHeader& header) : world_(world) {
  // A file that does not open leaves hook_ at 0, so no frame is written and both Finish and the
  // destructor skip RemoveHook.
  if (!writer_.Open(path, header)) return;
  hook_ = world_.AddHook(eng::Phase::Input, [this] { writer_.Add(InputFrame::Of(world_.GetInput())); });
}

InputRecorder::~InputRecorder() {
  if (hook_) world_.RemoveHook(hook_);
}

bool InputRecorder::Finish(const std::string& result) {
  if (hook_) world_.RemoveHook(hook_);
  hook_ = 0;
  return writer_.Finish(result);
}

InputPlayer::InputPlayer(eng::World& world, const Replay& replay) : world_(world), frames_(replay.Frames()) {
  hook_ = world_.AddHook(eng::Phase::Input, [this] { Feed(); });
}

InputPlayer::~InputPlayer() { world_.RemoveHook(hook_); }

void InputPlayer::Feed() {
  if (Done()) return;
  const InputFrame& f = frames_[next_];
  eng::Input& input = world_.GetInput();
  switch (f.pointer) {
    case 'D':
      input.PointerPressed(f.position);
      break;
    case 'U':
      input.PointerReleased(f.position);
      break;
    default:
      if (input.PointerPosition() != f.position) input.PointerMoved(f.position);
      break;
  }
  input.SetKeyAxes(f.axes);
  if (f.back) input.PressBack();
  if (f.submit) input.PressSubmit();
  if (f.focusStep != 0) input.StepFocus(f.focusStep);
  // Only the first mismatch is kept and logged; the later frames are still fed.
  if (divergedAt_ < 0 && !(InputFrame::Of(input) == f)) {
    divergedAt_ = static_cast<int>(next_);
    eng::Log::Error("Replay: the input of frame {} is not the recorded one; the play may go another way from here.",
                    next_);
  }
  ++next_;
}

}  // namespace app
