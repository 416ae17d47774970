// The C++ interface as C++17: builds warning-free and runs a small job
// through every kind of object (exit status 0 on success).
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include <morvel.hpp>

static_assert(__cplusplus < 202002L, "this program checks the header as C++17");

int main() {
  std::mt19937_64 engine(1);
  morvel::urng u = morvel::urng::from(engine);
  morvel::generator g = morvel::tdr(morvel::normal(0.0, 1.0)).variant_ia().use_urng(u).init();
  std::vector<double> x = g.sample(100);
  double one = g();
  morvel::stream s(7);
  std::normal_distribution<double> nd;
  double from_stream = nd(s);
  int failures = 0;
  try {
    morvel::normal(0.0, -1.0);
  } catch (const morvel::error &e) {
    failures += e.code() != MORV_OK;
  }
  bool ok = x.size() == 100 && std::isfinite(one) && std::isfinite(from_stream) && failures == 1;
  if (!ok) std::puts("C++17 header check failed");
  return ok ? 0 : 1;
}
