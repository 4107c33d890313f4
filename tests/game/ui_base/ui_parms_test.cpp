// The form keys that show any value by its text form keep that text in the dictionary.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/ui_parms.h"

namespace ui_base_test {
namespace {

TEST(UIParms, TextFormKeysKeepTheTextOfAnyValue) {
  struct Case {
    game::UITextForm value;
    const char* text;
  };
  const Case cases[] = {{std::string("Notice"), "Notice"},
                        {"plain", "plain"},
                        {42, "42"},
                        {-7L, "-7"},
                        {true, "True"},
                        {false, "False"},
                        {2.5, "2.5"},
                        {0.1f, "0.1"}};
  for (const Case& c : cases) {
    auto parms = game::NewUIParms();
    parms->Set(game::UIParmKey::Content, c.value);
    EXPECT_EQ(parms->Get(game::UIParmKey::Content).text, c.text);
  }
}

}  // namespace
}  // namespace ui_base_test
