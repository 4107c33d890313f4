/*
 * Drives the config manager with tab-separated text and checks what it stores, logs and reports.
 * Some tests hand text straight to ParseData and see the result at once; others write a file, call
 * ReadData and then pump the services, because a read ends in a success or failure event caught by
 * the recorder. A usable line has four fields: an ignored one, the key, a remark and the value.
 * The fixture's members are shared within one test, so tests that loop over cases clear the stored
 * configs first.
 */
#include "framework/config/config_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_test_support.h"
#include "engine/core/log.h"
#include "framework/config/load_config_events.h"

namespace {

using Recorder = data_test::LoadEventRecorder<fw::LoadConfigSuccessEventArgs, fw::LoadConfigFailureEventArgs>;

class ConfigManagerTest : public ::testing::Test {
 protected:
  // The recorder is given member function pointers because the two event classes share no common
  // accessor it could call for the asset name.
  ConfigManagerTest()
      : resources(assets.Root()),
        config(events, resources),
        recorder(events, &fw::LoadConfigSuccessEventArgs::ConfigAssetName,
                 &fw::LoadConfigFailureEventArgs::ConfigAssetName) {}
  // The order follows the path of a read: resources finish the file, config turns it into an
  // event, and the bus delivers that event. One call therefore carries a queued read all the way
  // to the recorder.
  void Pump() {
    resources.Update();
    config.Update();
    events.Update();
  }

  // Declaration order matters: each member is built from ones above it, and destruction runs in
  // reverse, so the recorder goes before the bus it subscribed to.
  data_test::TempAssets assets;
  fw::EventManager events;
  fw::ResourceManager resources;
  fw::ConfigManager config;
  Recorder recorder;
};

TEST_F(ConfigManagerTest, EveryValueIsKeptInFourForms) {
  struct Case {
    const char* value;
    bool asBool;
    int asInt;
    float asFloat;
  };
  // The forms are worked out independently, so a value that fits one form reads as false or zero
  // in the others: "0.5" gives float 0.5 but int 0, and "8" is not a true bool. Spaces around 7 do
  // not spoil the number, while quotes around 5 do.
  const Case cases[] = {
      {"8", false, 8, 8.0f},     {"0.5", false, 0, 0.5f},        {"True", true, 0, 0.0f},
      {"false", false, 0, 0.0f}, {"\"5\"", false, 0, 0.0f},      {" 7 ", false, 7, 7.0f},
      {"", false, 0, 0.0f},      {"mail@x.org", false, 0, 0.0f}, {"-3", false, -3, -3.0f},
  };
  for (const Case& c : cases) {
    // Each case reuses the name Key, which would be refused as a duplicate if the previous one
    // were still stored.
    config.RemoveAllConfigs();
    std::string error;
    // The leading tab makes field 0 empty. With an empty value the last tab still yields a fourth
    // field, so the line has the right column count.
    ASSERT_TRUE(config.ParseData(std::string("\tKey\tremark\t") + c.value, error)) << c.value << error;
    EXPECT_EQ(config.GetBool("Key"), c.asBool) << c.value;
    EXPECT_EQ(config.GetInt("Key"), c.asInt) << c.value;
    EXPECT_FLOAT_EQ(config.GetFloat("Key"), c.asFloat) << c.value;
    EXPECT_EQ(config.GetString("Key"), c.value) << c.value;  // quotes stay
  }
}

TEST_F(ConfigManagerTest, AbsentKeyWithAndWithoutDefault) {
  std::string error;
  ASSERT_TRUE(config.ParseData("\tCollectFragInterval\t\t0.2", error));
  {
    // This capture lives in its own block so that the one after it counts only the lookups made
    // without a default.
    eng::LogCapture log;
    EXPECT_EQ(config.GetInt("SparkCount", 50), 50);
    EXPECT_FLOAT_EQ(config.GetFloat("SellInterval", 0.1f), 0.1f);
    EXPECT_TRUE(config.GetBool("Flag", true));
    EXPECT_EQ(config.GetString("Mail", "none"), "none");
    // A stored value wins over the default passed in.
    EXPECT_FLOAT_EQ(config.GetFloat("CollectFragInterval", 9.0f), 0.2f);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  }
  eng::LogCapture log;
  EXPECT_EQ(config.GetInt("DEFAULT_COINS"), 0);
  EXPECT_FLOAT_EQ(config.GetFloat("FBAD_LIMIT_RATIO"), 0.0f);
  EXPECT_FALSE(config.GetBool("Flag"));
  EXPECT_EQ(config.GetString("FEEDBACK_EMAIL"), "");
  // One error for each of the four lookups above: without a default, an absent name is logged as
  // well as read as zero, false or empty.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 4);
  EXPECT_TRUE(log.Contains("Config name 'DEFAULT_COINS' is not exist.", eng::LogLevel::Error));
}

TEST_F(ConfigManagerTest, CommentsBlankLinesAndLineEnds) {
  std::string error;
  // Mixes all three line ends, CRLF, LF and a lone CR, and leaves the last line unterminated. The
  // lone CR after B's value must split the line, or C would be joined to it and the column count
  // would be wrong.
  ASSERT_TRUE(config.ParseData("#\tName\tRemark\tValue\r\n\tA\t\t1\r\n\r\n# note\n\n\tB\t\t2\rX\tC\t\t3", error))
      << error;
  EXPECT_EQ(config.Count(), 3);
  EXPECT_EQ(config.GetInt("A"), 1);
  EXPECT_EQ(config.GetInt("B"), 2);
  EXPECT_EQ(config.GetInt("C"), 3);  // field 0 is ignored whatever it holds
}

TEST_F(ConfigManagerTest, BadLineStopsTheReadAndKeepsNothingOfIt) {
  struct Case {
    const char* name;
    const char* text;
    const char* warning;
    int line;
  };
  const Case cases[] = {
      {"three fields", "\tA\t\t1\n\tB\t2\n", "Can not parse config line string '\tB\t2' which column count is invalid.",
       2},
      {"five fields", "\tA\t\t1\t\n", "Can not parse config line string '\tA\t\t1\t' which column count is invalid.",
       1},
      {"repeated key", "\tA\t\t1\n\n\tA\t\t2\n",
       "Can not add config with config name 'A' which may be invalid or duplicate.", 3},
      {"key loaded before", "\tOld\t\t1\n",
       "Can not add config with config name 'Old' which may be invalid or duplicate.", 1},
      {"empty key", "\t\t\t1\n", "Can not add config with config name '' which may be invalid or duplicate.", 1},
  };
  for (const Case& c : cases) {
    config.RemoveAllConfigs();
    // Seeds one config so the checks below can tell a clean rollback from a wipe: Old must
    // survive, while an A read before the bad line must not.
    ASSERT_TRUE(config.AddConfig("Old", "0"));
    eng::LogCapture log;
    std::string error;
    EXPECT_FALSE(config.ParseData(c.text, error)) << c.name;
    EXPECT_TRUE(log.Contains(c.warning, eng::LogLevel::Warning)) << c.name;
    EXPECT_NE(error.find("line " + std::to_string(c.line)), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(config.Count(), 1) << c.name;
    EXPECT_FALSE(config.HasConfig("A")) << c.name;
  }
}

// An over-long value is left out alone: the rest of the file loads and its name reads as absent.
TEST_F(ConfigManagerTest, ValuesOverTheLimitAreLeftOutWithOneWarning) {
  // The limit is inclusive: 4096 bytes load, 4097 are left out.
  const std::string atLimit(fw::ConfigManager::kMaxValueBytes, 'v');
  const std::string over = atLimit + "v";
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> absent;
    const char* warning;  // null: none
  };
  // However many values are dropped, there is one warning, and it names at most the first three
  // before "and more".
  const Case cases[] = {
      {"at the limit", "\tA\t\t" + atLimit + "\n\tB\t\t2\n", {}, nullptr},
      {"one over",
       "\tA\t\t1\n\tLong\t\t" + over + "\n\tB\t\t2\n",
       {"Long"},
       "1 value(s) of config 'Assets/MainGame/Config/GameConfig.txt' are over the limit of 4096 bytes and left out, "
       "so their names read as absent: 'Long' (line 2, 4097 bytes)."},
      {"four over: three named",
       "\tA\t\t1\n\tL1\t\t" + over + "\n\tL2\t\t" + over + "\n\tL3\t\t" + over + "\n\tL4\t\t" + over + "\n\tB\t\t2\n",
       {"L1", "L2", "L3", "L4"},
       "4 value(s) of config 'Assets/MainGame/Config/GameConfig.txt' are over the limit of 4096 bytes and left out, "
       "so their names read as absent: 'L1' (line 2, 4097 bytes), 'L2' (line 3, 4097 bytes), 'L3' (line 4, 4097 "
       "bytes) and more."},
  };
  for (const Case& c : cases) {
    config.RemoveAllConfigs();
    // The assets root stands for Assets/MainGame, so this file is read back below under that
    // prefix.
    assets.Write("Config/GameConfig.txt", c.text);
    // The recorder keeps adding to its lists, so it is emptied to count this case alone.
    recorder.successes.clear();
    eng::LogCapture log;
    config.ReadData("Assets/MainGame/Config/GameConfig.txt", nullptr);
    Pump();
    EXPECT_EQ(recorder.successes.size(), 1u) << c.name;
    EXPECT_EQ(config.GetInt("B", 0), 2) << c.name;
    for (const std::string& name : c.absent) EXPECT_FALSE(config.HasConfig(name)) << c.name << " " << name;
    EXPECT_EQ(config.Count(), 2) << c.name;  // A and B
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), c.warning ? 1 : 0) << c.name;
    if (c.warning) {
      EXPECT_TRUE(log.Contains(c.warning, eng::LogLevel::Warning)) << c.name;
    }
  }
}

TEST_F(ConfigManagerTest, ARefusedValueStillTakesItsName) {
  const std::string over(fw::ConfigManager::kMaxValueBytes + 1, 'v');
  std::string error;
  eng::LogCapture log;
  // The first A is too long and is dropped, yet the second A still counts as a repeat. That makes
  // the whole text fail, so nothing is stored.
  EXPECT_FALSE(config.ParseData("\tA\t\t" + over + "\n\tA\t\t1\n", error));
  EXPECT_TRUE(log.Contains("config name 'A' which may be invalid or duplicate", eng::LogLevel::Warning));
  EXPECT_EQ(config.Count(), 0);
}

TEST_F(ConfigManagerTest, AFileOverTheLimitIsRefusedWhole) {
  // Seven bytes come before the padding, so the size is 262144 + 7 = 262151. The padding sits in a
  // comment line, which shows that the raw file size is what counts.
  const std::string text = "\tA\t\t1\n#" + std::string(fw::ConfigManager::kMaxFileBytes, ' ');
  assets.Write("Config/GameConfig.txt", text);
  eng::LogCapture log;
  config.ReadData("Assets/MainGame/Config/GameConfig.txt", nullptr);
  Pump();
  ASSERT_EQ(recorder.failures.size(), 1u);
  const std::string said =
      "the file has " + std::to_string(text.size()) + " bytes, over the limit of 262144 bytes for a config file";
  EXPECT_NE(recorder.failures[0].error.find(said), std::string::npos) << recorder.failures[0].error;
  EXPECT_TRUE(
      log.Contains("Can not load config 'Assets/MainGame/Config/GameConfig.txt': " + said, eng::LogLevel::Error));
  EXPECT_FALSE(config.HasConfig("A"));

  recorder.successes.clear();
  // Cutting to the exact limit removes only seven spaces from the end of the comment, so A's line
  // is intact and the file loads.
  assets.Write("Config/GameConfig.txt", text.substr(0, fw::ConfigManager::kMaxFileBytes));
  config.ReadData("Assets/MainGame/Config/GameConfig.txt", nullptr);
  Pump();
  EXPECT_EQ(recorder.successes.size(), 1u);
  EXPECT_EQ(config.GetInt("A"), 1);
}

TEST_F(ConfigManagerTest, ReadFiresSuccessLaterWithUserData) {
  assets.Write("Config/GameConfig.txt", "\tSparkCount\t\t0.5\n");
  // Only the address matters: it must come back unchanged in the event.
  const int owner = 0;
  config.ReadData("Assets/MainGame/Config/GameConfig.txt", &owner);
  // Without a resources update the read has not finished, so these two updates must deliver
  // nothing.
  config.Update();
  events.Update();
  EXPECT_EQ(recorder.Total(), 0u);
  Pump();
  ASSERT_EQ(recorder.successes.size(), 1u);
  EXPECT_EQ(recorder.successes[0].userData, &owner);
  EXPECT_EQ(recorder.successes[0].asset, "Assets/MainGame/Config/GameConfig.txt");
  // The stored "0.5" has the int form 0, and that is returned instead of the default 50 because
  // the name exists.
  EXPECT_EQ(config.GetInt("SparkCount", 50), 0);
}

TEST_F(ConfigManagerTest, MissingOrBadFileFiresFailure) {
  assets.Write("Config/Bad.txt", "\tA\t1\n");
  const int owner = 0;
  // Both reads are pending together. Each must produce its own failure, in the order requested:
  // one for a file that is not there, one for a line with three fields.
  config.ReadData("Assets/MainGame/Config/Missing.txt", &owner);
  config.ReadData("Assets/MainGame/Config/Bad.txt", &owner);
  Pump();
  ASSERT_EQ(recorder.failures.size(), 2u);
  EXPECT_EQ(recorder.failures[0].asset, "Assets/MainGame/Config/Missing.txt");
  EXPECT_EQ(recorder.failures[1].asset, "Assets/MainGame/Config/Bad.txt");
  EXPECT_NE(recorder.failures[1].error.find("line 1"), std::string::npos);
  EXPECT_EQ(recorder.failures[1].userData, &owner);
  EXPECT_TRUE(recorder.successes.empty());
}

TEST_F(ConfigManagerTest, AddAndRemove) {
  EXPECT_TRUE(config.AddConfig("A", "1"));
  // A refused add leaves the first value in place, as the read of A below confirms.
  EXPECT_FALSE(config.AddConfig("A", "2"));
  EXPECT_FALSE(config.AddConfig("", "2"));
  EXPECT_EQ(config.GetInt("A"), 1);
  EXPECT_TRUE(config.RemoveConfig("A"));
  EXPECT_FALSE(config.RemoveConfig("A"));
  EXPECT_FALSE(config.HasConfig("A"));
}

}  // namespace
