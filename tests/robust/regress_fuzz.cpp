// Replays the inputs kept from fuzzing the public calls (fuzz/api_regressions/)
// and the fuzzer's seeds through the same checks as the fuzz target.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../../fuzz/api_fuzz_one.h"
#include "support/morvel_test.h"

namespace {

namespace fs = std::filesystem;

TEST(ApiFuzzRegressions, KeptInputsPassEveryCheck) {
  const fs::path root = fs::path(MORVEL_TEST_DATA_DIR) / ".." / ".." / "fuzz";
  int n = 0;
  for (const char *dir : {"api_regressions", "api_seeds"}) {
    ASSERT_TRUE(fs::is_directory(root / dir)) << root / dir;
    for (const auto &entry : fs::directory_iterator(root / dir)) {
      if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string data((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      const char *failure =
          api_fuzz::run_one(reinterpret_cast<const uint8_t *>(data.data()), data.size());
      EXPECT_EQ(failure, nullptr) << entry.path() << ": " << failure;
      ++n;
    }
  }
  EXPECT_GE(n, 10);
}

} // namespace
