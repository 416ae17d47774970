// Probability vectors at the edges, shared by the sweep tables of the methods
// for discrete distributions with a probability vector.
#ifndef MORVEL_SWEEP_DISCRETE_H
#define MORVEL_SWEEP_DISCRETE_H

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "sweep.h"

namespace sweep {

struct Vector {
  const char *name;
  std::vector<double> pv;
};

inline const std::vector<Vector> &edge_vectors() {
  static const std::vector<Vector> all = {
      {"ordinary", {1, 2, 3}},
      {"denormal_sum", {0, 0, 8e-320}},
      {"denormals", {5e-324, 0, 5e-324, 1e-310}},
      {"tiny", {1e-300, 3e-300, 0}},
      {"huge", {1e300, 1e300, 1e-300}},
      {"overflowing_sum", {DBL_MAX, DBL_MAX}},
      {"dblmax_and_tiny", {DBL_MAX, 5e-324}},
      {"negative_zero", {-0.0, 1}},
      {"zeros_around", {0, 0, 0, 1, 0, 0, 0}},
      {"all_zero", {0, 0, 0}},
      {"negative", {1, -1e-300}},
      {"nan", {1, NAN}},
      {"inf", {INFINITY, 1}},
      {"single", {7}},
      {"single_denormal", {5e-324}},
  };
  return all;
}

// A discrete distribution with the vector, its domain starting at left;
// null (with a report) when the vector does not fit.
inline MORV_DISTR *pv_distribution(const std::vector<double> &pv, int left) {
  MORV_DISTR *d = morv_distr_discr_new();
  if (left != 0 && morv_distr_discr_set_domain(d, left, left + 1) != 0) {
    morv_distr_free(d);
    return nullptr;
  }
  if (morv_distr_discr_set_pv(d, pv.data(), static_cast<int>(pv.size())) != 0) {
    morv_distr_free(d);
    return nullptr;
  }
  return d;
}

// Left ends of the domain tried with every vector.
inline const std::vector<int> &edge_lefts() {
  static const std::vector<int> all = {0, -7, INT_MIN, INT_MAX - 2};
  return all;
}

// Adds rows for every vector and left end; make builds the parameter object.
template <class Make> void add_vector_rows(Table &table, Make make) {
  for (const Vector &v : edge_vectors())
    for (int left : edge_lefts())
      table.add(std::string(v.name) + "_at_" + std::to_string(left), [&v, left, make](Check &c) {
        MORV_DISTR *d = pv_distribution(v.pv, left);
        if (!c.distr(d)) return;
        MORV_PAR *par = make(d);
        if (par) morv_set_urng(par, urng());
        c.init(par);
        morv_distr_free(d);
      });
}

} // namespace sweep

#endif
