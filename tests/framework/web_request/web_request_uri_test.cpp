/*
 * Checks the pure address helpers of web requests, with no connection opened: turning a path into
 * a file address, joining two parts, and splitting http and file addresses. The two parse
 * functions return a bool and fill output references for the result and an error text. The http
 * refusal tests therefore check both that the call returns false and that it leaves a reason.
 */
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
  // Three slashes meet at the joint here, two from the base and one from the part, and a single
  // one is left.
  EXPECT_EQ(fw::JoinUri("http://h/base//", "/Android"), "http://h/base/Android");
}

TEST(WebRequestUri, HttpAddressesAreSplitOrRefused) {
  fw::HttpUri uri;
  std::string error;
  ASSERT_TRUE(fw::ParseHttpUri("http://127.0.0.1:8080/orerush/version.txt?x=1", uri, error)) << error;
  EXPECT_EQ(uri.host, "127.0.0.1");
  EXPECT_EQ(uri.port, 8080);
  EXPECT_EQ(uri.path, "/orerush/version.txt?x=1");
  // The same uri still holds port 8080 and a long path, so the defaults 80 and "/" must overwrite
  // old values.
  ASSERT_TRUE(fw::ParseHttpUri("http://example.org", uri, error));
  EXPECT_EQ(uri.port, 80);
  EXPECT_EQ(uri.path, "/");
  for (const char* bad : {"https://h/x", "ftp://h/x", "http://", "http://:80/x", "http://h:0/x", "http://h:70000/x",
                          "http://h:8a/x", "http://user@h/x"}) {
    // Cleared so that the text of the previous address cannot satisfy the check below.
    error.clear();
    EXPECT_FALSE(fw::ParseHttpUri(bad, uri, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// Found by the web address fuzzer: a NUL joined into the host reached the connection, which stops at it.
TEST(WebRequestUri, HostsAndPathsThatWouldReachTheRequestRawAreRefused) {
  using namespace std::string_literals;
  // The s suffix keeps the bytes after an embedded NUL. A plain literal converted to std::string
  // would end at the NUL and test a shorter address.
  const std::string bad[] = {
      "http://127.0.0.sh\0version.txt"s,  // the fuzzer's input: a NUL inside the host
      "http://h\r\nX-Injected: 1/x"s,
      "http://h x/a",
      "http://h?q=1",
      "http://h#frag",
      "http://h/a b.txt",
      "http://h/a\r\nX: y",
      "http://h/a\0b"s,
      "http://h/a\tb",
  };
  for (const std::string& uri : bad) {
    fw::HttpUri parsed;
    std::string error;
    EXPECT_FALSE(fw::ParseHttpUri(uri, parsed, error)) << uri;
    EXPECT_FALSE(error.empty()) << uri;
  }
  fw::HttpUri parsed;
  std::string error;
  // The colons inside the brackets belong to the host, so the port is what follows the closing
  // bracket. An encoded space, %20, is accepted where a raw one is refused.
  ASSERT_TRUE(fw::ParseHttpUri("http://[::1]:8080/a/b-c_d.txt?v=1&w=%20", parsed, error)) << error;
  EXPECT_EQ(parsed.host, "[::1]");
  EXPECT_EQ(parsed.port, 8080);
}

TEST(WebRequestUri, OnlyLocalFileAddressesAreRead) {
  std::string path;
  std::string error;
  ASSERT_TRUE(fw::ParseFileUri("file:///tmp/a.pack", path, error));
  EXPECT_EQ(path, "/tmp/a.pack");
  // Text between the second and third slash names a host, which makes the file a remote one.
  EXPECT_FALSE(fw::ParseFileUri("file://server/a.pack", path, error));
  EXPECT_FALSE(fw::ParseFileUri("http://h/a.pack", path, error));
}

}  // namespace
