// The data-file reader: line rules, numbers in every written form, long lines
// and long files, failures.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/morvel_test.h"
#include "utils/read_data_int.h"

namespace {

using morvtest::WithReports;

// A temporary file with the given text, removed with the object.
class TempFile {
public:
  explicit TempFile(const std::string &text) {
    char name[] = "/tmp/morvel_read_XXXXXX";
    const int fd = mkstemp(name);
    path_ = name;
    FILE *f = fdopen(fd, "w");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }
  ~TempFile() { remove(path_.c_str()); }
  const char *path() const { return path_.c_str(); }

private:
  std::string path_;
};

// what the reader gives: the values, or nothing on failure
std::vector<double> read(const std::string &text, int k, int *n_lines = nullptr) {
  TempFile file(text);
  double *data = reinterpret_cast<double *>(1); // must be overwritten
  const int n = _morv_read_data(file.path(), k, &data);
  if (n_lines) *n_lines = n;
  std::vector<double> values;
  if (n > 0) values.assign(data, data + static_cast<size_t>(n) * k);
  if (n == 0) {
    EXPECT_EQ(data, nullptr);
  }
  free(data);
  return values;
}

class ReadData : public WithReports {
protected:
  void expect_failure(int code, const char *reason) {
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().objid, "read_data");
    EXPECT_EQ(rec.last().type, "error");
    EXPECT_EQ(rec.last().code, code);
    EXPECT_EQ(rec.last().reason, reason);
  }
};

TEST_F(ReadData, SkipsCommentsBlankLinesAndLinesStartingWithABlank) {
  int n = 0;
  const auto v = read("1.5\n# a comment 7\n-2\n 3\n+4\n\n\t5\nx 6\n", 1, &n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(v, (std::vector<double>{1.5, -2.0, 4.0}));
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(ReadData, NumbersInEveryWrittenForm) {
  struct Case {
    const char *text;
    double value;
  };
  const Case cases[] = {
      {".5", 0.5},        {"-.25", -0.25},
      {"+1e3", 1000.0},   {"7", 7.0},
      {"-0", -0.0},       {"1.5\r", 1.5},
      {"2.5abc", 2.5},    {"0x1p-3", 0.125},
      {"1e-310", 1e-310}, {"-1.7976931348623157e308", -1.7976931348623157e308},
      {"3,5", 3.0},       {"1   2", 1.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    const auto v = read(std::string(c.text) + "\n", 1);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], c.value);
    EXPECT_EQ(std::signbit(v[0]), std::signbit(c.value));
  }
  // several numbers on a line, separated by blanks and tabs; the rest is ignored
  EXPECT_EQ(read("1 -2\t+3   4 5 six\n.5e1 6 7\n", 3), (std::vector<double>{1, -2, 3, 5, 6, 7}));
  // the last line needs no line break
  EXPECT_EQ(read("1\n2", 1), (std::vector<double>{1, 2}));
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(ReadData, ThousandsOfLinesReadBackBitForBit) {
  std::mt19937_64 rng(7);
  std::normal_distribution<double> z(0.0, 1e5);
  std::vector<double> values(3 * 20000);
  std::string text = "# x y z\n";
  char line[128];
  for (size_t i = 0; i < values.size(); i += 3) {
    for (int j = 0; j < 3; ++j)
      values[i + j] = z(rng) * std::exp(z(rng) * 1e-4);
    snprintf(line, sizeof line, "%.17g %.17g %.17g\n", values[i], values[i + 1], values[i + 2]);
    text += line;
  }
  int n = 0;
  EXPECT_EQ(read(text, 3, &n), values);
  EXPECT_EQ(n, 20000);
}

TEST_F(ReadData, LinesOfAnyLength) {
  // 200-dimensional observations at full precision: about 4800 characters a line
  std::mt19937_64 rng(8);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> values(200 * 5);
  std::string text;
  char num[64];
  for (size_t i = 0; i < values.size(); ++i) {
    values[i] = u(rng);
    snprintf(num, sizeof num, "%.17g%c", values[i], (i % 200 == 199) ? '\n' : ' ');
    text += num;
  }
  EXPECT_EQ(read(text, 200), values);
  // the far end of a long line is not a line of its own
  const std::string padded = "1\n2" + std::string(3000, ' ') + "99\n3\n";
  EXPECT_EQ(read(padded, 1), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(ReadData, LineWithTooFewNumbersIsInvalid) {
  EXPECT_TRUE(read("1 2 3\n4 5\n6 7 8\n", 3).empty());
  expect_failure(MORV_ERR_GEN_DATA, "data file not valid");
  rec.clear();
  for (const char *bad : {"1 x\n", "1 +-2\n", "1 1e999\n", "1 -1e999\n", "1 1e-999\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(read(bad, 2).empty());
    expect_failure(MORV_ERR_GEN_DATA, "data file not valid");
    rec.clear();
  }
}

TEST_F(ReadData, OtherFailures) {
  double *data = reinterpret_cast<double *>(1);
  EXPECT_EQ(_morv_read_data("/nonexistent/morvel/data.txt", 1, &data), 0);
  EXPECT_EQ(data, nullptr);
  expect_failure(MORV_ERR_GENERIC, "cannot open file");
  rec.clear();
  EXPECT_TRUE(read("1\n", 1001).empty());
  expect_failure(MORV_ERR_GEN_DATA, "No of entries > max datasize");
  rec.clear();
  EXPECT_TRUE(read("# only a comment\n\n", 1).empty());
  expect_failure(MORV_ERR_GEN_DATA, "no data in file");
  rec.clear();
  // 1000 values a line are allowed: this line merely has too few
  int n = -1;
  EXPECT_EQ(read("1000 values\n", 1000, &n).size(), 0u);
  EXPECT_EQ(n, 0);
  expect_failure(MORV_ERR_GEN_DATA, "data file not valid");
}

} // namespace
