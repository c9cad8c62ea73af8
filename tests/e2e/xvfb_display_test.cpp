// The tests' own X servers: test programs start them side by side, each must get a
// display of its own that answers, or say why it did not.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tool_process.h"
#include "support/xvfb_display.h"

namespace tv::e2e {
namespace {

TEST(XvfbDisplay, ServersStartedTogetherEachGetADisplayOfTheirOwn) {
  constexpr int kServers = 6;
  std::vector<std::unique_ptr<test::XvfbDisplay>> servers;
  std::vector<std::string> names(kServers);
  for (int i = 0; i < kServers; ++i)
    servers.push_back(std::make_unique<test::XvfbDisplay>());
  {
    std::vector<std::jthread> starts;
    for (int i = 0; i < kServers; ++i)
      starts.emplace_back(
          [&, i] { names[i] = servers[i]->start(std::chrono::milliseconds(kDeadlineMs)); });
  }
  std::set<std::string> distinct;
  for (int i = 0; i < kServers; ++i) {
    EXPECT_FALSE(names[i].empty()) << servers[i]->error();
    distinct.insert(names[i]);
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kServers));
}

TEST(XvfbDisplay, AServerNotReadyInTimeFailsWithItsCause) {
  test::XvfbDisplay server;
  EXPECT_EQ(server.start(std::chrono::milliseconds(0)), "");
  EXPECT_NE(server.error().find("did not tell its display number in time"), std::string::npos)
      << server.error();
}

}  // namespace
}  // namespace tv::e2e
