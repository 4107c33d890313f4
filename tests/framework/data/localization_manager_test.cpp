/*
 * Drives the localization manager through real files in a temporary assets folder. ReadData only
 * asks for a file; the helper parses it during a later round of updates, and the outcome reaches
 * the recorder as a success or failure event. Tests either use the fixture's manager or build one
 * per table case on the same event bus and resource manager, so the recorder hears both. The two
 * tests at the end need no fixture: they check language names and the choice of a language from a
 * locale name.
 */
#include "framework/localization/localization_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_test_support.h"
#include "engine/core/log.h"
#include "framework/localization/load_dictionary_events.h"

namespace {

// "key=value" per line; "!" refuses the text, "throw" throws.
class LinesHelper final : public fw::LocalizationHelper {
 public:
  // Stores userData before looking at the text, so even a refused or throwing text leaves its
  // mark. A null lastUserData after a read with non-null user data therefore means the helper was
  // not called.
  bool ParseData(fw::LocalizationManager& manager, std::string_view text, const void* userData) override {
    lastUserData = userData;
    if (text == "!") return false;
    if (text == "throw") throw std::runtime_error("helper broke");
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      // The last line may lack its line end. For "A=a\nB=b" the first line ends at 3 and the
      // second at 7, the size; start then becomes 8 and the loop stops.
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      const size_t eq = line.find('=');
      // Only the first "=" cuts, so "a=b=c" gives the key "a" and the text "b=c". A line without
      // one is skipped and does not fail the parse.
      if (eq != std::string_view::npos) {
        // The result is ignored on purpose of the format: a duplicate key or a text left out must
        // not turn the whole file into a failure.
        manager.AddRawString(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
      }
      start = end + 1;
    }
    return true;
  }
  const void* lastUserData = nullptr;
};

using Recorder = data_test::LoadEventRecorder<fw::LoadDictionarySuccessEventArgs, fw::LoadDictionaryFailureEventArgs>;

class LocalizationManagerTest : public ::testing::Test {
 protected:
  // The recorder is handed one accessor per event type, as success and failure arguments are
  // unrelated classes that each supply the asset name.
  LocalizationManagerTest()
      : resources(assets.Root()),
        localization(events, resources),
        recorder(events, &fw::LoadDictionarySuccessEventArgs::DictionaryAssetName,
                 &fw::LoadDictionaryFailureEventArgs::DictionaryAssetName) {}
  // The manager takes ownership; the returned pointer is only for looking at the helper and must
  // not be used once the manager has let go of it.
  LinesHelper* UseLinesHelper() {
    auto helper = std::make_unique<LinesHelper>();
    LinesHelper* raw = helper.get();
    localization.SetLocalizationHelper(std::move(helper));
    return raw;
  }
  // One frame's work in the order the data flows: the file's content is delivered, the manager
  // parses it, then the queued event is fired. With another order the result would need a further
  // round.
  void Pump() {
    resources.Update();
    localization.Update();
    events.Update();
  }

  // Declaration order matters: resources needs the folder's root, localization needs events and
  // resources, and the recorder needs events. Destruction runs backwards, so the recorder goes
  // before the bus it listens to.
  data_test::TempAssets assets;
  fw::EventManager events;
  fw::ResourceManager resources;
  fw::LocalizationManager localization;
  Recorder recorder;
};

TEST_F(LocalizationManagerTest, DictionaryIsReadByTheHelperOnALaterUpdate) {
  LinesHelper* helper = UseLinesHelper();
  assets.Write("Language/English.json", "Play=Play now\nQuit=Leave");
  // Only the address counts: it must come back unchanged in the event and in the helper.
  const int owner = 0;
  localization.ReadData("Assets/MainGame/Language/English.json", &owner);
  // resources.Update() is left out here, so there is no content to parse yet and neither an event
  // nor a string may appear.
  localization.Update();
  events.Update();
  EXPECT_EQ(recorder.Total(), 0u);
  EXPECT_FALSE(localization.HasRawString("Play"));
  Pump();
  ASSERT_EQ(recorder.successes.size(), 1u);
  EXPECT_EQ(recorder.successes[0].userData, &owner);
  EXPECT_EQ(recorder.successes[0].asset, "Assets/MainGame/Language/English.json");
  EXPECT_EQ(helper->lastUserData, &owner);
  EXPECT_EQ(localization.GetRawString("Play"), "Play now");
  EXPECT_EQ(localization.DictionaryCount(), 2);
}

TEST_F(LocalizationManagerTest, FailedReadsFireFailure) {
  struct Case {
    const char* name;
    bool withHelper;
    const char* content;  // null: no file
  };
  const Case cases[] = {
      {"no helper", false, "A=a"},
      {"missing file", true, nullptr},
      {"helper refuses", true, "!"},
      {"helper throws", true, "throw"},
  };
  // A new manager for each case keeps a helper or strings of one case from reaching the next. The
  // case name doubles as the file name, so "missing file" asks for a file that was not written.
  for (const Case& c : cases) {
    fw::LocalizationManager local(events, resources);
    if (c.withHelper) local.SetLocalizationHelper(std::make_unique<LinesHelper>());
    const std::string file = std::string("Language/") + c.name + ".json";
    if (c.content) assets.Write(file, c.content);
    const int owner = 0;
    recorder.failures.clear();
    eng::LogCapture log;
    local.ReadData("Assets/MainGame/" + file, &owner);
    resources.Update();
    local.Update();
    events.Update();
    ASSERT_EQ(recorder.failures.size(), 1u) << c.name;
    EXPECT_EQ(recorder.failures[0].userData, &owner) << c.name;
    EXPECT_GE(log.Count(eng::LogLevel::Error), 1) << c.name;
    EXPECT_EQ(local.DictionaryCount(), 0) << c.name;
  }
  // Successes are not cleared inside the loop, so this one check covers all four cases.
  EXPECT_TRUE(recorder.successes.empty());
}

// An over-long text is dropped alone: its key reads as missing, the rest of the file loads.
TEST_F(LocalizationManagerTest, TextsOverALimitAreLeftOutWithOneWarningPerCause) {
  using M = fw::LocalizationManager;
  const std::string atLimit(M::kMaxTextBytes, 't');
  const std::string over = atLimit + "t";
  std::string manyEntries;
  // Writes kMaxEntries + 2 lines. With the limit of 16384 these are K0 to K16385: K0 to K16383
  // fit, and the last two are left out.
  for (size_t i = 0; i <= M::kMaxEntries + 1; ++i) manyEntries += "K" + std::to_string(i) + "=x\n";
  struct Case {
    const char* name;
    std::string text;
    int kept;
    std::vector<std::string> missing;
    std::vector<std::string> warnings;
  };
  // The expected warnings are whole sentences with the limits written as numbers, so changing a
  // limit means changing them too. In the case of four, L4 is checked as missing although the
  // warning stops at three names.
  const Case cases[] = {
      {"at the limit", "A=" + atLimit + "\nB=b", 2, {}, {}},
      {"one over",
       "A=a\nLong=" + over + "\nB=b",
       2,
       {"Long"},
       {"1 text(s) of dictionary 'Assets/MainGame/Language/English.json' are over the limit of 4096 bytes and left "
        "out, so their keys read as missing: 'Long' (4097 bytes)."}},
      {"four over: three named",
       "L1=" + over + "\nL2=" + over + "\nL3=" + over + "\nL4=" + over + "\nB=b",
       1,
       {"L1", "L4"},
       {"4 text(s) of dictionary 'Assets/MainGame/Language/English.json' are over the limit of 4096 bytes and left "
        "out, so their keys read as missing: 'L1' (4097 bytes), 'L2' (4097 bytes), 'L3' (4097 bytes) and more."}},
      {"two entries past the count",
       manyEntries,
       static_cast<int>(M::kMaxEntries),
       {"K16384", "K16385"},
       {"The dictionary 'Assets/MainGame/Language/English.json' has more than 16384 entries; the 2 read after those "
        "are left out, so their keys read as missing."}},
  };
  for (const Case& c : cases) {
    fw::LocalizationManager local(events, resources);
    local.SetLocalizationHelper(std::make_unique<LinesHelper>());
    // Each case overwrites the same path because the warnings quote it.
    assets.Write("Language/English.json", c.text);
    recorder.successes.clear();
    eng::LogCapture log;
    local.ReadData("Assets/MainGame/Language/English.json", nullptr);
    resources.Update();
    local.Update();
    events.Update();
    EXPECT_EQ(recorder.successes.size(), 1u) << c.name;
    EXPECT_EQ(local.DictionaryCount(), c.kept) << c.name;
    for (const std::string& key : c.missing) EXPECT_FALSE(local.HasRawString(key)) << c.name << " " << key;
    // The exact count shows that texts left out for one cause share a warning: four long texts
    // still give one.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), static_cast<int>(c.warnings.size())) << c.name;
    for (const std::string& w : c.warnings) EXPECT_TRUE(log.Contains(w, eng::LogLevel::Warning)) << c.name;
  }
}

// The limits hold for what a file brings, not for what was there before it.
TEST_F(LocalizationManagerTest, TextsAddedBeforeAParseAreNotCountedInIt) {
  UseLinesHelper();
  const std::string over(fw::LocalizationManager::kMaxTextBytes + 1, 't');
  ASSERT_TRUE(localization.AddRawString("Code", over));
  std::string error;
  // "Code" is already taken, so the file's "other" is not stored, yet the parse succeeds. The
  // 4097-byte text added from code stays and is not reported as the file's.
  ASSERT_TRUE(localization.ParseData("Code=other\nA=a", nullptr, error));
  EXPECT_EQ(localization.GetRawString("Code"), over);
  EXPECT_EQ(localization.GetRawString("A"), "a");
}

TEST_F(LocalizationManagerTest, AFileOverTheLimitIsRefusedBeforeItIsParsed) {
  LinesHelper* helper = UseLinesHelper();
  // The text is 4 bytes over the limit. Its first line would give an entry if it were parsed,
  // which gives the count of 0 below its meaning.
  const std::string text = "A=a\n" + std::string(fw::LocalizationManager::kMaxDictionaryBytes, '#');
  assets.Write("Language/English.json", text);
  const int owner = 0;
  eng::LogCapture log;
  localization.ReadData("Assets/MainGame/Language/English.json", &owner);
  Pump();
  ASSERT_EQ(recorder.failures.size(), 1u);
  const std::string said =
      "The file has " + std::to_string(text.size()) + " bytes, over the limit of 4194304 bytes for a dictionary.";
  // The event's error is searched for the sentence, while the log line is checked with its prefix
  // and asset name.
  EXPECT_NE(recorder.failures[0].error.find(said), std::string::npos) << recorder.failures[0].error;
  EXPECT_TRUE(
      log.Contains("Can not load dictionary 'Assets/MainGame/Language/English.json': " + said, eng::LogLevel::Error));
  EXPECT_EQ(helper->lastUserData, nullptr);  // the helper never saw it
  EXPECT_EQ(localization.DictionaryCount(), 0);
}

// The first text of a key wins, and the empty key is a valid one. A missing key reads as "", the
// same as an empty text, so only HasRawString tells them apart. The entry under the empty key is
// still there when RemoveAllRawStrings runs.
TEST_F(LocalizationManagerTest, RawStrings) {
  EXPECT_TRUE(localization.AddRawString("A", "first"));
  EXPECT_FALSE(localization.AddRawString("A", "second"));
  EXPECT_EQ(localization.GetRawString("A"), "first");
  EXPECT_TRUE(localization.AddRawString("", "empty key"));
  EXPECT_TRUE(localization.HasRawString(""));
  EXPECT_FALSE(localization.HasRawString("B"));
  EXPECT_EQ(localization.GetRawString("B"), "");
  EXPECT_TRUE(localization.RemoveRawString("A"));
  EXPECT_FALSE(localization.RemoveRawString("A"));
  localization.RemoveAllRawStrings();
  EXPECT_EQ(localization.DictionaryCount(), 0);
}

TEST_F(LocalizationManagerTest, CurrentAndSystemLanguage) {
  EXPECT_EQ(localization.GetLanguage(), fw::Language::Unspecified);
  localization.SetLanguage(fw::Language::ChineseTraditional);
  EXPECT_EQ(localization.GetLanguage(), fw::Language::ChineseTraditional);
  localization.SetSystemLanguage(fw::Language::Japanese);
  EXPECT_EQ(localization.SystemLanguage(), fw::Language::Japanese);
}

TEST(Language, NamesRoundTrip) {
  // Walks the enum by number, which needs values without gaps from 0 to Vietnamese. A language
  // placed after Vietnamese is reached only if this bound moves.
  for (int i = 0; i <= static_cast<int>(fw::Language::Vietnamese); ++i) {
    const auto language = static_cast<fw::Language>(i);
    fw::Language parsed = fw::Language::Unspecified;
    ASSERT_TRUE(fw::TryParseLanguage(fw::LanguageName(language), parsed)) << i;
    EXPECT_EQ(parsed, language) << i;
  }
  EXPECT_EQ(fw::LanguageName(fw::Language::Japanese), "Japanese");
  // Starts from a value none of the refused names could give, to show that a failed parse leaves
  // the output alone. Names are case-sensitive.
  fw::Language out = fw::Language::English;
  EXPECT_FALSE(fw::TryParseLanguage("japanese", out));
  EXPECT_FALSE(fw::TryParseLanguage("Klingon", out));
  EXPECT_FALSE(fw::TryParseLanguage("", out));
  EXPECT_EQ(out, fw::Language::English);
}

TEST(Language, FromLocaleName) {
  struct Case {
    const char* locale;
    fw::Language language;
  };
  // Encoding and "@" modifier do not count, nor does the case of "FR". Chinese is split by script
  // or region, Portuguese by region. In the list of categories LC_MESSAGES decides, so the last
  // case gives Korean although LC_CTYPE says English.
  const Case cases[] = {
      {"en_US.UTF-8", fw::Language::English},
      {"ja_JP", fw::Language::Japanese},
      {"zh_CN.UTF-8", fw::Language::ChineseSimplified},
      {"zh_TW.Big5", fw::Language::ChineseTraditional},
      {"zh-Hant-HK", fw::Language::ChineseTraditional},
      {"zh_SG", fw::Language::ChineseSimplified},
      {"pt_BR", fw::Language::PortugueseBrazil},
      {"pt_PT", fw::Language::PortuguesePortugal},
      {"de_DE@euro", fw::Language::German},
      {"FR", fw::Language::French},
      {"C", fw::Language::Unspecified},
      {"C.UTF-8", fw::Language::Unspecified},
      {"POSIX", fw::Language::Unspecified},
      {"", fw::Language::Unspecified},
      {"xx_YY", fw::Language::Unspecified},
      {"LC_CTYPE=en_US.UTF-8;LC_NUMERIC=C;LC_MESSAGES=ko_KR.UTF-8;LC_TIME=C", fw::Language::Korean},
  };
  for (const Case& c : cases) EXPECT_EQ(fw::LanguageFromLocaleName(c.locale), c.language) << c.locale;
}

}  // namespace
