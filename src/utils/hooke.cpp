// Hooke-Jeeves pattern search for a minimum of a function of n variables.
#include <cmath>
#include <vector>

#include "utils/numerics_int.h"

namespace {

constexpr int kMaxPatternMoves = 11;

// Explores around point (changed in place): each coordinate moves by its step
// or against it when that lowers f; a step takes the sign of a successful move.
double explore(MORV_FUNCT_VGENERIC *f, void *data, int n, double *point, double *delta,
               double fpoint) {
  double fmin = fpoint;
  for (int i = 0; i < n; ++i) {
    const double xi = point[i];
    point[i] = xi + delta[i];
    double ft = f(point, data);
    if (ft < fmin) {
      fmin = ft;
      continue;
    }
    point[i] = xi - delta[i];
    ft = f(point, data);
    if (ft < fmin) {
      fmin = ft;
      delta[i] = -delta[i];
      continue;
    }
    point[i] = xi;
  }
  return fmin;
}

} // namespace

extern "C" {

int _morv_hooke(MORV_FUNCT_VGENERIC *f, void *data, int n, const double *startpt, double *endpt,
                double rho, double epsilon, int itermax) {
  if (n <= 0) return 0;
  std::vector<double> best(startpt, startpt + n), trial(n), delta(n);
  for (int i = 0; i < n; ++i) {
    delta[i] = std::fabs(rho * startpt[i]);
    if (delta[i] == 0.) delta[i] = rho;
  }
  double steplength = rho;
  double fbest = f(best.data(), data);

  int iters = 0;
  while (iters < itermax && steplength > epsilon) {
    ++iters;
    trial = best;
    double ftrial = explore(f, data, n, trial.data(), delta.data(), fbest);
    const bool improved = ftrial < fbest;

    // pattern moves: keep going in the direction that paid off
    for (int moves = 0; ftrial < fbest; ++moves) {
      for (int i = 0; i < n; ++i) {
        delta[i] = (trial[i] <= best[i]) ? -std::fabs(delta[i]) : std::fabs(delta[i]);
        const double old = best[i];
        best[i] = trial[i];
        trial[i] = 2. * trial[i] - old;
      }
      fbest = ftrial;
      ftrial = explore(f, data, n, trial.data(), delta.data(), fbest);
      if (ftrial >= fbest) break;
      bool moved = false;
      for (int i = 0; i < n && !moved; ++i)
        moved = std::fabs(trial[i] - best[i]) > 0.5 * std::fabs(delta[i]);
      if (!moved || moves + 1 >= kMaxPatternMoves) {
        // the last exploration still improved: keep its point
        best = trial;
        fbest = ftrial;
        break;
      }
    }

    if (!improved) {
      steplength *= rho;
      for (double &d : delta)
        d *= rho;
    }
  }
  for (int i = 0; i < n; ++i)
    endpt[i] = best[i];
  return iters;
}

} // extern "C"
