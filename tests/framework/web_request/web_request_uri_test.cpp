#include "framework/web_request/web_request_uri.h"

#include <gtest/gtest.h>

namespace {

TEST(WebRequestUri, RemotePathPrefixesOnlyPlainPaths) {
  const std::pair<const char*, const char*> cases[] = {
      {"/data/packs/Data.pack", "file:///data/packs/Data.pack"},
      {"packs/Data.pack", "file:///packs/Data.pack"},
      {"http://host/a.txt", "http://host/a.txt"},
      {"file:///already", "file:///already"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(fw::GetRemotePath(in), out) << in;
}

TEST(WebRequestUri, JoinPutsExactlyOneSlashBetween) {
  EXPECT_EQ(fw::JoinUri("http://h/base", "version.txt"), "http://h/base/version.txt");
  EXPECT_EQ(fw::JoinUri("http://h/base/", "Android"), "http://h/base/Android");
  EXPECT_EQ(fw::JoinUri("http://h/base//", "/Android"), "http://h/base/Android");
}

TEST(WebRequestUri, HttpAddressesAreSplitOrRefused) {
  fw::HttpUri uri;
  std::string error;
  ASSERT_TRUE(fw::ParseHttpUri("http://127.0.0.1:8080/orerush/version.txt?x=1", uri, error)) << error;
  EXPECT_EQ(uri.host, "127.0.0.1");
  EXPECT_EQ(uri.port, 8080);
  EXPECT_EQ(uri.path, "/orerush/version.txt?x=1");
  ASSERT_TRUE(fw::ParseHttpUri("http://example.org", uri, error));
  EXPECT_EQ(uri.port, 80);
  EXPECT_EQ(uri.path, "/");
  for (const char* bad : {"https://h/x", "ftp://h/x", "http://", "http://:80/x", "http://h:0/x", "http://h:70000/x",
                          "http://h:8a/x", "http://user@h/x"}) {
    error.clear();
    EXPECT_FALSE(fw::ParseHttpUri(bad, uri, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(WebRequestUri, OnlyLocalFileAddressesAreRead) {
  std::string path;
  std::string error;
  ASSERT_TRUE(fw::ParseFileUri("file:///tmp/a.pack", path, error));
  EXPECT_EQ(path, "/tmp/a.pack");
  EXPECT_FALSE(fw::ParseFileUri("file://server/a.pack", path, error));
  EXPECT_FALSE(fw::ParseFileUri("http://h/a.pack", path, error));
}

}  // namespace
