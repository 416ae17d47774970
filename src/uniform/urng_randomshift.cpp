// Random shift modulo 1 of the points of a uniform generator: numbers come in
// groups of dim, each group a point of the underlying generator with a
// random shift vector (drawn from a second generator) added modulo 1, as
// used for randomised quasi-Monte Carlo with low-discrepancy point sets.
#include <algorithm>
#include <cstdlib>

#include <morvel.h>

#include "urng/urng_int.h"

namespace {

struct RandomShift {
  MORV_URNG *urng;       // generator of the point set, borrowed
  MORV_URNG *urng_shift; // generator of the shift, borrowed
  double *shift;         // dim numbers
  double *x;             // the current point, dim numbers
  int dim;
  int index; // position of the next number of x
};

// n numbers of urng (an array routine may hand over fewer per call)
void draw(MORV_URNG *urng, double *x, int n) {
  if (urng->sample_array == nullptr) {
    for (int i = 0; i < n; ++i)
      x[i] = _morv_call_urng(urng);
    return;
  }
  for (int got = 0; got < n;) {
    const int m = morv_urng_sample_array(urng, x + got, n - got);
    if (m <= 0) { // a routine that gives nothing: number by number
      for (; got < n; ++got)
        x[got] = morv_urng_sample(urng);
      return;
    }
    got += m;
  }
}

void add_shift(double *x, const double *shift, int n) {
  for (int i = 0; i < n; ++i) {
    double v = x[i] + shift[i];
    if (v >= 1.0) v -= 1.0;
    if (v < 0.0) v += 1.0;
    x[i] = v;
  }
}

double rs_sample(void *state) {
  auto *s = static_cast<RandomShift *>(state);
  if (s->index == 0) {
    draw(s->urng, s->x, s->dim);
    add_shift(s->x, s->shift, s->dim);
  }
  const double u = s->x[s->index];
  if (++s->index == s->dim) s->index = 0;
  return u;
}

// The first min(n, dim) coordinates of a new shifted point.
int rs_sample_array(void *state, double *x, int n) {
  auto *s = static_cast<RandomShift *>(state);
  const int m = std::min(n, s->dim);
  if (m <= 0) return 0;
  draw(s->urng, x, m);
  add_shift(x, s->shift, m);
  return m;
}

void rs_reset(void *state) {
  auto *s = static_cast<RandomShift *>(state);
  morv_urng_reset(s->urng);
  morv_urng_reset(s->urng_shift);
  s->index = 0;
}

void rs_sync(void *state) { static_cast<RandomShift *>(state)->index = 0; }

void rs_delete(void *state) {
  auto *s = static_cast<RandomShift *>(state);
  free(s->shift);
  free(s->x);
  free(s);
}

} // namespace

extern "C" {

MORV_URNG *morv_urng_randomshift_new(MORV_URNG *urng, MORV_URNG *urng_shift, int dim) {
  if (urng == nullptr || urng_shift == nullptr) {
    _morv_error("URNG", MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (dim < 1) { // the groups of numbers need a length
    _morv_error("URNG", MORV_ERR_GENERIC, "dim < 1");
    return nullptr;
  }
  auto *s = static_cast<RandomShift *>(_morv_alloc(sizeof(RandomShift)));
  s->urng = urng;
  s->urng_shift = urng_shift;
  s->dim = dim;
  s->index = 0;
  s->shift = static_cast<double *>(_morv_alloc(sizeof(double) * static_cast<size_t>(dim)));
  s->x = static_cast<double *>(_morv_alloc(sizeof(double) * static_cast<size_t>(dim)));
  MORV_URNG *shifted = morv_urng_new(rs_sample, s);
  morv_urng_set_sample_array(shifted, rs_sample_array);
  morv_urng_set_delete(shifted, rs_delete);
  morv_urng_set_reset(shifted, rs_reset);
  morv_urng_set_sync(shifted, rs_sync);
  draw(urng_shift, s->shift, dim);
  return shifted;
}

int morv_urng_randomshift_nextshift(MORV_URNG *urng) {
  if (urng == nullptr) {
    _morv_error("URNG", MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (urng->sample != rs_sample) {
    _morv_error("URNG", MORV_ERR_URNG_GENERIC, "not a random shift generator");
    return MORV_ERR_URNG_GENERIC;
  }
  auto *s = static_cast<RandomShift *>(urng->state);
  draw(s->urng_shift, s->shift, s->dim);
  morv_urng_reset(s->urng);
  s->index = 0;
  return MORV_OK;
}

} // extern "C"
