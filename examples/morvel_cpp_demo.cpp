// The C++ interface in a few lines: a generator on std::mt19937_64, draws one
// at a time and in arrays, the library's stream driving a std:: distribution,
// and a failure caught as an exception with the library's own message.
#include <cstdio>
#include <random>
#include <vector>

#include <morvel.hpp>

int main() {
  try {
    // the engine is held by reference: keep it alive while the generator draws
    std::mt19937_64 engine(20240601u);
    morvel::urng u = morvel::urng::from(engine);

    // normal(2, 3) by transformed density rejection, variant IA
    morvel::generator gen = morvel::tdr(morvel::normal(2.0, 3.0)).variant_ia().use_urng(u).init();

    std::printf("one variate: %.4f\n", gen());
    std::vector<double> x = gen.sample(100000); // bulk sampling
    double sum = 0.0;
    for (double v : x)
      sum += v;
    std::printf("mean of %zu variates: %.3f\n", x.size(), sum / x.size());

    // the library's stream generator as a standard uniform random bit generator
    morvel::stream s(42);
    std::exponential_distribution<double> expo(1.0);
    std::printf("exponential from the stream: %.4f\n", expo(s));

    // failures throw with the code and the library's report
    try {
      morvel::normal(0.0, -1.0);
    } catch (const morvel::error &e) {
      std::printf("caught (code 0x%x): %s\n", static_cast<unsigned>(e.code()), e.what());
    }
    return 0;
  } catch (const morvel::error &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
