// Helpers of the stream generator tests: owned streams, states, the reference
// values of tests/data/rngstream_*.txt, and output capture.
//
// The reference files were made by tools/rngstream_reference.py, an
// independent computation in exact Python integers (recurrences, jump matrices
// by repeated squaring, inverses by the adjugate), with the numbers formed in
// IEEE double from the exact states:
//     python3 tools/rngstream_reference.py tests/data
//
// The package seed is one global of the process, and every stream created
// moves it on by one stream. Tests that depend on which stream they get set it
// back to its initial value (12345 six times) with reset_package_seed() first,
// so that they do not depend on the order in which the tests run.
#ifndef MORVEL_TEST_RNGSTREAM_SUPPORT_H
#define MORVEL_TEST_RNGSTREAM_SUPPORT_H

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/morvel_test.h"

namespace rngtest {

constexpr unsigned long kM1 = 4294967087UL;
constexpr unsigned long kM2 = 4294944443UL;

using State = std::array<unsigned long, 6>;
using Mat = std::array<unsigned long, 9>;

inline void reset_package_seed() {
  const unsigned long seed[6] = {12345, 12345, 12345, 12345, 12345, 12345};
  ASSERT_EQ(RngStream_SetPackageSeed(seed), 0);
}

// a stream deleted at the end of the scope
struct Stream {
  RngStream g;
  explicit Stream(const char *name = nullptr) : g(RngStream_CreateStream(name)) {}
  Stream(const Stream &) = delete;
  Stream &operator=(const Stream &) = delete;
  ~Stream() { RngStream_DeleteStream(&g); }
  operator RngStream() const { return g; }
  RngStream operator->() const { return g; }
};

inline State state(RngStream g) {
  State s;
  RngStream_GetState(g, s.data());
  return s;
}
inline State vec6(const unsigned long *v) { return {v[0], v[1], v[2], v[3], v[4], v[5]}; }

// the values of tests/data/rngstream_streams.txt
struct StreamRef {
  std::map<std::pair<int, int>, State> start;                              // (stream, substream)
  std::map<std::tuple<std::string, int, int>, std::vector<double>> values; // (mode, stream, sub)
  std::map<std::pair<int, int>, std::vector<std::pair<unsigned long, unsigned long>>> p12;
};

inline std::vector<std::string> data_lines(const std::string &file) {
  std::ifstream in(std::string(MORVEL_TEST_DATA_DIR) + "/" + file);
  EXPECT_TRUE(in.good()) << "cannot read " << file;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

inline StreamRef load_streams() {
  StreamRef ref;
  for (const auto &line : data_lines("rngstream_streams.txt")) {
    std::istringstream is(line);
    std::string mode;
    int st, sb;
    is >> mode >> st >> sb;
    if (mode == "start") {
      State s;
      for (auto &x : s)
        is >> x;
      ref.start[{st, sb}] = s;
      continue;
    }
    int k;
    is >> k;
    if (mode == "plain") {
      unsigned long p1, p2;
      is >> p1 >> p2;
      ref.p12[{st, sb}].push_back({p1, p2});
    }
    std::string u;
    is >> u;
    ref.values[{mode, st, sb}].push_back(std::strtod(u.c_str(), nullptr));
  }
  return ref;
}

inline std::map<std::string, Mat> load_matrices() {
  std::map<std::string, Mat> mats;
  for (const auto &line : data_lines("rngstream_matrices.txt")) {
    std::istringstream is(line);
    std::string tag, name;
    is >> tag >> name;
    Mat a;
    for (auto &x : a)
      is >> x;
    mats[name] = a;
  }
  return mats;
}

// output of a call on stdout or stderr
template <typename Fn> std::string captured_stdout(Fn fn) {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  fn();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}
template <typename Fn> std::string captured_stderr(Fn fn) {
  std::fflush(stderr);
  testing::internal::CaptureStderr();
  fn();
  std::fflush(stderr);
  return testing::internal::GetCapturedStderr();
}

} // namespace rngtest

#endif
