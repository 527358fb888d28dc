// The version list text: what is accepted and how a bad list is described.

#include <gtest/gtest.h>

#include "engine/framework/resource/VersionList.h"

using namespace vengine;

namespace {
// Writes a version list to JSON and parses it back, then gives Parse a series of malformed texts
// and checks that it returns nothing and that the error string points at the fault.
const std::string kHash(64, 'a');
}

TEST(VersionListTest, RoundTrips) {
  VersionList list;
  list.InternalResourceVersion = 7;
  list.Resources = {{"DataTables/MapConfig.bytes", 812, kHash}, {"Config/Config.json", 3, std::string(64, '0')}};
  std::string error;
  const auto back = VersionList::Parse(list.ToJson(), error);
  // Stops the test with the parser's message before back is dereferenced.
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->InternalResourceVersion, 7);
  ASSERT_EQ(back->Resources.size(), 2u);
  EXPECT_EQ(back->Find("Config/Config.json")->Length, 3u);
}

TEST(VersionListTest, MalformedListsNameTheFault) {
  struct Case {
    std::string json;
    std::string expected;
  };
  // Each text breaks one rule and keeps the rest well formed, with kHash as a valid 64-digit
  // Sha256, so the error can be tied to that rule. The two version numbers lie outside the 32-bit
  // range: 21474836481 is above 2147483647, and -2147483649 is one below the minimum.
  const std::vector<Case> cases = {
      {"[]", "not a JSON object"},
      {R"({"Resources":[]})", "InternalResourceVersion"},
      {R"({"InternalResourceVersion":1})", "Resources"},
      {R"({"InternalResourceVersion":21474836481,"Resources":[]})", "out of range"},
      {R"({"InternalResourceVersion":-2147483649,"Resources":[]})", "out of range"},
      {R"({"InternalResourceVersion":1,"Resources":[{"Name":"../../.bashrc","Length":1,"Sha256":")" + kHash + R"("}]})", "'../../.bashrc'"},
      {R"({"InternalResourceVersion":1,"Resources":[{"Name":"/etc/passwd","Length":1,"Sha256":")" + kHash + R"("}]})", "leaves the resource folder"},
      {R"({"InternalResourceVersion":1,"Resources":[{"Name":"a","Length":-1,"Sha256":")" + kHash + R"("}]})", "Length"},
      {R"({"InternalResourceVersion":1,"Resources":[{"Name":"a","Length":1,"Sha256":"ABC"}]})", "Sha256"},
      {R"({"InternalResourceVersion":1,"Resources":[{"Name":"a","Length":1,"Sha256":")" + kHash + R"("},{"Name":"a","Length":1,"Sha256":")" + kHash + R"("}]})", "twice"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(VersionList::Parse(c.json, error)) << c.json;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << " -> " << error;
  }
}
