/*
 * Writes booleans and numbers out as the text that a UITextForm keeps.
 */
#include "game/ui/ui_parms.h"

#include <fmt/format.h>

namespace game {

// Spelled out by hand, since fmt would write booleans in lower case.
UITextForm::UITextForm(bool value) : text(value ? "True" : "False") {}
UITextForm::UITextForm(int value) : text(fmt::format("{}", value)) {}
UITextForm::UITextForm(long value) : text(fmt::format("{}", value)) {}
UITextForm::UITextForm(long long value) : text(fmt::format("{}", value)) {}
UITextForm::UITextForm(unsigned value) : text(fmt::format("{}", value)) {}
UITextForm::UITextForm(float value) : text(fmt::format("{}", value)) {}
UITextForm::UITextForm(double value) : text(fmt::format("{}", value)) {}

}  // namespace game
