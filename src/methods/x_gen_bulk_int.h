/* Pieces of the methods' bulk routines (C++ only): sources of uniform numbers
   for sampling loops and the loop that picks the source fitting a generator's
   uniform generators.

   A source is called like a function and gives the next number of one uniform
   generator, exactly as its sampling routine would:
   - UrngCall: through the object's sampling routine (what single calls do);
   - UrngStream: the stream generator's step inline, on the stream that is the
     object's state;
   - UrngBlock: numbers drawn in blocks by urng_fill (the stream generator's
     step inline, the object's array routine, or its sampling routine once per
     number). It never draws a number that the loop will not use: a block
     holds at most as many numbers as the variates still to come are sure to
     take (the loop tells it how many that is), so that when the loop ends
     every number drawn has been used and the generator stands where single
     calls would leave it.

   A method's sampling code is written once, as a template over the source,
   and used by its single sampler (with UrngCall) and its bulk routine. The
   auxiliary uniform generator of a method that uses one is another source;
   when it is the same object as the main one, the loop hands the same source
   for both, so that the numbers keep their order. */
#ifndef MORVEL_X_GEN_BULK_INT_H
#define MORVEL_X_GEN_BULK_INT_H

#include <algorithm>
#include <climits>
#include <cstddef>

#include "methods/x_gen_int.h"
#include "uniform/rngstream_int.h"

namespace {

struct UrngCall {
  MORV_URNG *urng;
  double operator()() const { return urng->sample(urng->state); }
  void ahead(size_t) const {}
};

struct UrngStream {
  RngStream g;
  double operator()() const { return _morv_rngstream_next(g); }
  void ahead(size_t) const {}
};

inline bool urng_is_stream(const MORV_URNG *urng) { return urng->sample == _morv_rngstream_sample; }

constexpr size_t kUrngBlock = 256;

inline void urng_fill(MORV_URNG *urng, double *x, size_t n);

struct UrngBlock {
  MORV_URNG *urng;
  double *buf; // kUrngBlock numbers
  size_t pos = 0, len = 0;
  size_t later = 0; // numbers that the variates after the current one will take at least

  double operator()() {
    if (pos == len) fill(later + 1); // the number asked for now, and what is sure to follow
    return buf[pos++];
  }
  // the loop, before each variate: the variates after it take at least this many
  void ahead(size_t numbers) { later = numbers; }
  // a new block of at most `most` numbers (at least one), the last one used up
  void fill(size_t most) {
    len = std::max<size_t>(1, std::min(kUrngBlock, most));
    urng_fill(urng, buf, len);
    pos = 0;
  }
};

// Numbers the variates after the i-th of n take at least, each taking at
// least `least` numbers (bounded: a block holds no more anyway).
inline size_t numbers_after(size_t i, size_t n, size_t least) {
  return std::min(n - i - 1, kUrngBlock) * least;
}

// Runs body(main, aux) with the sources that fit the generator's uniform
// generators: main for gen->urng, aux for gen->urng_aux (the same source when
// the two are one object, and a plain UrngCall for a separate auxiliary
// generator or none). body returns how many variates it made, which is
// returned.
template <typename Body> size_t with_urng_sources(MORV_GEN *gen, Body &&body) {
  MORV_URNG *urng = gen->urng;
  const bool same = gen->urng_aux == nullptr || gen->urng_aux == urng;
  UrngCall aux{gen->urng_aux ? gen->urng_aux : urng};
  if (urng_is_stream(urng)) {
    UrngStream main{static_cast<RngStream>(urng->state)};
    return same ? body(main, main) : body(main, aux);
  }
  if (urng->sample_array) {
    double buf[kUrngBlock];
    UrngBlock main{urng, buf};
    return same ? body(main, main) : body(main, aux);
  }
  UrngCall main{urng};
  return body(main, aux);
}

// Fills x[0..n) with numbers of the generator's uniform generator, as n draws
// through its sampling routine would give them (UNIF, and methods that take
// one number per variate in their bulk loop).
inline void urng_fill(MORV_URNG *urng, double *x, size_t n) {
  if (urng_is_stream(urng)) {
    const auto g = static_cast<RngStream>(urng->state);
    for (size_t i = 0; i < n; ++i)
      x[i] = _morv_rngstream_next(g);
    return;
  }
  size_t i = 0;
  if (urng->sample_array) {
    while (i < n) {
      const int want = static_cast<int>(std::min<size_t>(n - i, INT_MAX));
      const int got = urng->sample_array(urng->state, x + i, want);
      if (got <= 0) break; // the rest the plain way
      i += std::min(static_cast<size_t>(got), static_cast<size_t>(want));
    }
  }
  for (; i < n; ++i)
    x[i] = urng->sample(urng->state);
}

// The bulk loop of a method that takes one uniform number per variate:
// blocks of numbers, then x[i] = value(u) for each.
template <typename T, typename Value>
size_t sample_per_uniform(MORV_GEN *gen, T *x, size_t n, Value &&value) {
  double u[kUrngBlock];
  for (size_t i = 0; i < n; i += kUrngBlock) {
    const size_t m = std::min(kUrngBlock, n - i);
    urng_fill(gen->urng, u, m);
    for (size_t j = 0; j < m; ++j)
      x[i + j] = value(u[j]);
  }
  return n;
}

// The same for tables beyond the caches: fetch(u) starts loading what
// value(u) will read, a few variates ahead.
template <typename T, typename Fetch, typename Value>
size_t sample_per_uniform_ahead(MORV_GEN *gen, T *x, size_t n, Fetch &&fetch, Value &&value) {
  constexpr size_t kAhead = 16;
  double u[kUrngBlock];
  for (size_t i = 0; i < n; i += kUrngBlock) {
    const size_t m = std::min(kUrngBlock, n - i);
    urng_fill(gen->urng, u, m);
    for (size_t j = 0; j < std::min(kAhead, m); ++j)
      fetch(u[j]);
    for (size_t j = 0; j < m; ++j) {
      if (j + kAhead < m) fetch(u[j + kAhead]);
      x[i + j] = value(u[j]);
    }
  }
  return n;
}

} // namespace

#endif
