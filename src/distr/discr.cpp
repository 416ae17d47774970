// Discrete univariate distributions: probability vector, mass function and
// distribution function, domain, mode and sum over the mass function.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "distr/distr_int.h"
#include "utils/numerics_int.h"

namespace {

#define DISTR distr->data.discr

constexpr int kIntMin = INT_MIN;
constexpr int kIntMax = INT_MAX;

// domains shorter than this are tabulated entirely by make_pv
constexpr long long kMaxPvLength = 100000;
constexpr int kPvChunk = 1000;
// fraction of a known sum after which make_pv cuts off the tail
constexpr double kTailCut = 0.99999999;
// the mode search steps at most this many points when looking for mass
constexpr int kMaxSearchSteps = 99;

// number of points of [left, right] minus one, without overflow
unsigned span(int left, int right) {
  return static_cast<unsigned>(right) - static_cast<unsigned>(left);
}

// Checks the object of a call; reports a null object (error) or another kind
// (warning) and returns false then.
bool check_discr(const MORV_DISTR *distr) {
  if (distr == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return false;
  }
  if (distr->type != MORV_DISTR_DISCR) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return false;
  }
  return true;
}

// the error code matching a failed check_discr
int check_code(const MORV_DISTR *distr) {
  return distr == nullptr ? MORV_ERR_NULL_POINTER : MORV_ERR_DISTR_INVALID;
}

// A clone keeps its PV in its own block, right behind the object; such an
// object has discr_free_in_block as its destroy routine until its PV is
// replaced.
constexpr size_t kPvOffset =
    (sizeof(MORV_DISTR) + alignof(double) - 1) / alignof(double) * alignof(double);
void discr_free(MORV_DISTR *distr);
void discr_free_in_block(MORV_DISTR *distr);
bool pv_in_block(const MORV_DISTR *distr) { return distr->destroy == discr_free_in_block; }

// Vectors at least this long are shared between a clone and its source
// instead of copied (neither object ever writes into its vector: a new one
// replaces it), so that a generator's private copy of a distribution holds no
// second copy of a long vector; shorter ones go into the clone's block.
constexpr int kSharedPvLength = 4096;

// Drops the object's hold on a shared vector; the last holder frees it.
void release_share(MORV_DISTR *distr) {
  morv_pv_share *share = DISTR.pv_share;
  DISTR.pv_share = nullptr;
  if (__atomic_sub_fetch(&share->refs, 1, __ATOMIC_ACQ_REL) == 0) {
    free(share->pv);
    free(share);
  }
}

// The share of the object's vector, made on first use. Bookkeeping only: the
// distribution stays as it was for every call, so it is changed through a
// const object, and atomically, should two threads clone it at once.
morv_pv_share *share_of(const MORV_DISTR *distr) {
  morv_pv_share *share = __atomic_load_n(&DISTR.pv_share, __ATOMIC_ACQUIRE);
  if (share) return share;
  auto *made = static_cast<morv_pv_share *>(_morv_alloc(sizeof(morv_pv_share)));
  made->refs = 1;
  made->pv = DISTR.pv;
  auto *slot = const_cast<morv_pv_share **>(&DISTR.pv_share);
  if (__atomic_compare_exchange_n(slot, &share, made, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
    return made;
  free(made); // another clone made it first
  return share;
}

// Frees the PV, or leaves one in the object's block where it is (every later
// PV of the object gets a block of its own), or drops the object's share.
void release_pv(MORV_DISTR *distr) {
  if (DISTR.pv_share)
    release_share(distr);
  else if (pv_in_block(distr))
    distr->destroy = discr_free;
  else
    free(DISTR.pv);
}

void free_pv(MORV_DISTR *distr) {
  release_pv(distr);
  DISTR.pv = nullptr;
  DISTR.n_pv = 0;
}

// The default mode search: a golden-section search over integers for a
// unimodal mass function, on the values of the PV (or the PMF).
int find_mode(MORV_DISTR *distr) {
  if (distr->type != MORV_DISTR_DISCR) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return MORV_ERR_DISTR_INVALID;
  }
  if (DISTR.n_pv <= 0 && DISTR.pmf == nullptr) {
    // nothing to search on; every evaluation would only warn
    _morv_warning(distr->name, MORV_ERR_DISTR_DATA_MISSING, "");
    return MORV_ERR_DISTR_DATA_MISSING;
  }
  const auto f = [distr](int k) { return morv_distr_discr_eval_pv(k, distr); };
  const auto not_unimodal = [distr]() {
    _morv_error(distr->name, MORV_ERR_DISTR_DATA_MISSING, "find_mode(): PV not unimodal");
    return MORV_ERR_DISTR_DATA_MISSING;
  };
  constexpr double r = 0.6180339887498949; // (sqrt(5) - 1) / 2

  const int left = DISTR.domain[0], right = DISTR.domain[1];
  int x0 = left, x2 = right;
  double f0 = f(x0), f2 = f(x2);
  int mode;

  if (static_cast<long long>(x2) <= static_cast<long long>(x0) + 1) {
    mode = (f2 < f0) ? x0 : x2;
  } else {
    int x1 = x2 / 2 + x0 / 2;
    if (x1 <= x0) ++x1;
    if (x1 >= x2) --x1;
    double f1 = f(x1);

    if (f1 <= 0.0) {
      // look for a point with positive mass by growing steps; only points
      // strictly inside the bracket can serve as its middle
      const auto step_search = [&](long long start, int dir, long long limit) {
        long long x = start;
        for (int step = 1; step <= kMaxSearchSteps; ++step) {
          x += dir * step;
          if (dir > 0 ? x >= limit : x <= limit) break;
          if (x <= x0 || x >= x2) continue;
          const double fx = f(static_cast<int>(x));
          if (fx > 0.0) {
            x1 = static_cast<int>(x);
            f1 = fx;
            return true;
          }
        }
        return false;
      };
      const long long s = (left == kIntMin) ? 0 : left;
      bool found = step_search(s, +1, right);
      if (!found && left != 0) found = step_search(0, +1, right);
      if (!found && right != kIntMax) found = step_search(right, -1, left);
      if (!found) {
        _morv_error(distr->name, MORV_ERR_DISTR_DATA_MISSING,
                    "find_mode(): no positive entry in PV found");
        return MORV_ERR_DISTR_DATA_MISSING;
      }
    }

    if (f1 < f0 && f1 < f2) return not_unimodal();

    for (;;) {
      if (static_cast<long long>(x1) <= static_cast<long long>(x0) + 1 &&
          static_cast<long long>(x1) >= static_cast<long long>(x2) - 1) {
        int xm = (f2 < f0) ? x0 : x2;
        const double fm = (f2 < f0) ? f0 : f2;
        if (f1 > fm) xm = x1;
        mode = xm;
        break;
      }

      int xn = static_cast<int>((1.0 - r) * x2 + r * x0);
      if (xn == x0) ++xn;
      if (xn == x2) --xn;
      if (xn == x1) xn = (x1 - 1 == x0) ? x1 + 1 : x1 - 1;
      const bool left_side = xn < x1;
      const double fn = f(xn);
      if (fn < f0 && fn < f2) return not_unimodal();

      // end of the bracket on the new point's side and the other end
      int &x_near = left_side ? x0 : x2;
      double &f_near = left_side ? f0 : f2;
      int &x_far = left_side ? x2 : x0;
      double &f_far = left_side ? f2 : f0;

      bool up; // the new point replaces the middle
      if (_morv_fp_cmp(fn, f1, MORV_EPSILON) != 0) {
        up = fn > f1;
      } else if (f1 < f_near) {
        up = true;
      } else if (f1 < f_far) {
        up = false;
      } else {
        // a plateau: x1 is the mode if the values drop beyond the new point
        const int dir = left_side ? -1 : +1;
        long long x = xn;
        for (int step = 0; step < kMaxSearchSteps; ++step) {
          x += dir;
          if (x < x0 || x > x2) break;
          if (_morv_fp_cmp(f(static_cast<int>(x)), f1, MORV_EPSILON_100) < 0) {
            DISTR.mode = x1;
            distr->set |= MORV_DS_MODE | MORV_DS_MODE_APPROX;
            return MORV_OK;
          }
        }
        return not_unimodal();
      }

      if (up) {
        x_far = x1;
        f_far = f1;
        x1 = xn;
        f1 = fn;
      } else {
        x_near = xn;
        f_near = fn;
      }
    }
  }

  DISTR.mode = mode;
  distr->set |= MORV_DS_MODE | MORV_DS_MODE_APPROX;
  return MORV_OK;
}

// A bytewise copy of the object in two pieces of at most 256 bytes, which
// compilers copy with vector moves; the whole object at once becomes a
// string instruction that costs more than the rest of a small clone.
void copy_object(MORV_DISTR *clone, const MORV_DISTR *distr) {
  constexpr size_t kPiece = 256;
  static_assert(sizeof(MORV_DISTR) > kPiece && sizeof(MORV_DISTR) <= 2 * kPiece);
  auto *to = reinterpret_cast<unsigned char *>(clone);
  const auto *from = reinterpret_cast<const unsigned char *>(distr);
  memcpy(to, from, kPiece);
  memcpy(to + kPiece, from + kPiece, sizeof(MORV_DISTR) - kPiece);
}

// true for an object that destroy routines may free
bool check_destroy(const MORV_DISTR *distr) {
  if (distr == nullptr) return false;
  if (distr->type != MORV_DISTR_DISCR) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return false;
  }
  return true;
}

// Frees what the object owns and the object; its PV too unless that lives in
// the object's block.
void destroy(MORV_DISTR *distr, bool pv_in_block) {
  if (!check_destroy(distr)) return;
  if (DISTR.pv_share)
    release_share(distr);
  else if (!pv_in_block)
    free(DISTR.pv);
  if (DISTR.pmf_tree || DISTR.cdf_tree) _morv_distr_discr_free_trees(distr);
  _morv_distr_free_header(distr);
}

void discr_free(MORV_DISTR *distr) { destroy(distr, false); }

// destroy routine of an object whose PV lives in its block
void discr_free_in_block(MORV_DISTR *distr) { destroy(distr, true); }

MORV_DISTR *discr_clone(const MORV_DISTR *distr) {
  if (!check_discr(distr)) return nullptr;
  const bool has_pv = DISTR.n_pv > 0 && DISTR.pv;
  // a long vector is shared, unless it lives in the source's block
  const bool shared = has_pv && DISTR.n_pv >= kSharedPvLength && !pv_in_block(distr);
  const size_t pv_bytes = has_pv && !shared ? static_cast<size_t>(DISTR.n_pv) * sizeof(double) : 0;
  auto *clone = static_cast<MORV_DISTR *>(_morv_alloc(kPvOffset + pv_bytes));
  copy_object(clone, distr);
  clone->name_str = nullptr;
  clone->data.discr.pv_share = nullptr;
  if (DISTR.pmf_tree || DISTR.cdf_tree) _morv_distr_discr_clone_trees(clone);
  _morv_distr_clone_header(clone, distr);
  clone->destroy = discr_free;
  if (shared) {
    morv_pv_share *share = share_of(distr);
    __atomic_add_fetch(&share->refs, 1, __ATOMIC_ACQ_REL);
    clone->data.discr.pv_share = share;
  } else if (has_pv) {
    clone->data.discr.pv = reinterpret_cast<double *>(reinterpret_cast<char *>(clone) + kPvOffset);
    memcpy(clone->data.discr.pv, DISTR.pv, pv_bytes);
    clone->destroy = discr_free_in_block;
  } else {
    clone->data.discr.pv = nullptr;
    clone->data.discr.n_pv = 0;
  }
  return clone;
}

// shared body of set_pmf and set_cdf
int set_function(MORV_DISTR *distr, MORV_DISCR_FN *fn, MORV_DISCR_FN *morv_distr_discr::*field,
                 const char *refusal) {
  if (distr == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (fn == nullptr) {
    _morv_error(distr->name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (distr->type != MORV_DISTR_DISCR) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return MORV_ERR_DISTR_INVALID;
  }
  if (DISTR.pv != nullptr || DISTR.n_pv > 0) {
    _morv_warning(distr->name, MORV_ERR_DISTR_SET_FAILED, "delete exisiting PV");
    free_pv(distr);
  }
  if (DISTR.*field != nullptr) {
    _morv_warning(distr->name, MORV_ERR_DISTR_SET_FAILED, refusal);
    return MORV_ERR_DISTR_SET_FAILED;
  }
  distr->set &= ~MORV_DS_MASK_DERIVED;
  DISTR.*field = fn;
  return MORV_OK;
}

// shared body of eval_pmf and eval_cdf
double eval_function(int k, const MORV_DISTR *distr, MORV_DISCR_FN *morv_distr_discr::*field) {
  if (!check_discr(distr)) return INFINITY;
  if (DISTR.*field == nullptr) {
    _morv_warning(distr->name, MORV_ERR_DISTR_DATA_MISSING, "");
    return INFINITY;
  }
  return (DISTR.*field)(k, distr);
}

#undef DISTR
} // namespace

#define DISTR distr->data.discr

extern "C" {

MORV_DISTR *morv_distr_discr_new(void) {
  MORV_DISTR *distr = _morv_distr_generic_new();
  distr->type = MORV_DISTR_DISCR;
  distr->id = MORV_DISTR_GENERIC;
  distr->dim = 1;
  distr->name = "unknown";
  distr->set = 0u;
  distr->destroy = discr_free;
  distr->clone = discr_clone;

  DISTR.pv = nullptr;
  DISTR.n_pv = 0;
  DISTR.pv_share = nullptr;
  DISTR.pmf = nullptr;
  DISTR.cdf = nullptr;
  for (double &p : DISTR.params)
    p = 0.0;
  DISTR.n_params = 0;
  DISTR.normconst = 1.0;
  DISTR.mode = 0;
  DISTR.sum = 1.0;
  DISTR.set_params = nullptr;
  DISTR.upd_mode = find_mode;
  DISTR.upd_pmfsum = nullptr;
  DISTR.domain[0] = DISTR.trunc[0] = 0;
  DISTR.domain[1] = DISTR.trunc[1] = kIntMax;
  DISTR.pmf_tree = nullptr;
  DISTR.cdf_tree = nullptr;
  DISTR.init_special = nullptr;
  DISTR.invcdf = nullptr;
  return distr;
}

/* ---- probability vector ---- */

int morv_distr_discr_set_pv(MORV_DISTR *distr, const double *pv, int n_pv) {
  if (!check_discr(distr)) return check_code(distr);
  if (DISTR.pmf != nullptr || DISTR.cdf != nullptr) {
    _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "PMF/CDF given, cannot set PV");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  if (n_pv < 0) {
    _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "length of PV");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  if (n_pv > 0 && pv == nullptr) {
    _morv_error(distr->name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  const long long left = DISTR.domain[0];
  if (left > 0 && left + n_pv > kIntMax) {
    _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "length of PV too large, overflow");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  // an empty vector below the smallest int has no representable right end
  DISTR.domain[1] = static_cast<int>(left + n_pv - 1 < kIntMin ? kIntMin : left + n_pv - 1);
  if (n_pv == 0) {
    free_pv(distr);
    return MORV_OK;
  }
  const size_t bytes = static_cast<size_t>(n_pv) * sizeof(double);
  if (pv_in_block(distr) || DISTR.pv_share) {
    release_pv(distr);
    DISTR.pv = static_cast<double *>(_morv_alloc(bytes));
  } else {
    DISTR.pv = static_cast<double *>(_morv_realloc(DISTR.pv, bytes));
  }
  memcpy(DISTR.pv, pv, bytes);
  DISTR.n_pv = n_pv;
  return MORV_OK;
}

int morv_distr_discr_make_pv(MORV_DISTR *distr) {
  if (!check_discr(distr)) return 0;
  MORV_DISCR_FN *pmf = DISTR.pmf;
  MORV_DISCR_FN *cdf = DISTR.cdf;
  if (pmf == nullptr && cdf == nullptr) {
    _morv_error(distr->name, MORV_ERR_DISTR_GET_FAILED, "PMF or CDF");
    return 0;
  }
  free_pv(distr);

  const int left = DISTR.domain[0], right = DISTR.domain[1];
  double *pv = nullptr;
  int n = 0;
  bool complete = true;

  if (span(left, right) < kMaxPvLength) {
    n = static_cast<int>(span(left, right)) + 1;
    pv = static_cast<double *>(_morv_alloc(static_cast<size_t>(n) * sizeof(double)));
    if (pmf) {
      for (int i = 0; i < n; ++i)
        pv[i] = pmf(left + i, distr);
    } else {
      double previous = cdf(left, distr);
      pv[0] = previous;
      for (int i = 1; i < n; ++i) {
        const double c = cdf(left + i, distr);
        pv[i] = c - previous;
        previous = c;
      }
    }
  } else {
    long long max_length = kMaxPvLength;
    long long chunk = kPvChunk;
    if (left >= 1 && kIntMax - left <= kMaxPvLength - 2) max_length = chunk = kIntMax - left;
    const bool sum_known = (distr->set & MORV_DS_PMFSUM) != 0u;
    const double level = sum_known ? DISTR.sum * kTailCut : INFINITY;
    double total = 0.0;
    double previous_cdf = 0.0;
    bool reached = false;
    long long capacity = 0;
    while (!reached && n < max_length) {
      if (n == capacity) {
        capacity = (capacity + chunk < max_length) ? capacity + chunk : max_length;
        pv = static_cast<double *>(
            _morv_realloc(pv, static_cast<size_t>(capacity) * sizeof(double)));
      }
      const int k = left + n;
      if (pmf) {
        pv[n] = pmf(k, distr);
        total += pv[n];
      } else {
        const double c = cdf(k, distr);
        pv[n] = c - previous_cdf;
        previous_cdf = c;
        total = c;
      }
      ++n;
      if (total > level) reached = true;
    }
    if (!reached) {
      if (!sum_known) {
        DISTR.sum = total;
        distr->set |= MORV_DS_PMFSUM;
      } else {
        _morv_warning(distr->name, MORV_ERR_DISTR_GET_FAILED, "PV truncated");
        complete = false;
      }
    }
  }

  DISTR.pv = pv;
  DISTR.n_pv = n;
  DISTR.domain[1] = left + n - 1;
  return complete ? n : -n;
}

int morv_distr_discr_get_pv(const MORV_DISTR *distr, const double **pv) {
  if (pv) *pv = nullptr;
  if (!check_discr(distr)) return 0;
  if (pv) *pv = DISTR.pv;
  return DISTR.n_pv;
}

double morv_distr_discr_eval_pv(int k, const MORV_DISTR *distr) {
  if (!check_discr(distr)) return INFINITY;
  if (DISTR.pv != nullptr) {
    if (k < DISTR.domain[0] || k > DISTR.domain[1]) return 0.0;
    return DISTR.pv[span(DISTR.domain[0], k)];
  }
  if (DISTR.pmf != nullptr) {
    const double p = DISTR.pmf(k, distr);
    if (std::isnan(p)) {
      _morv_warning(distr->name, MORV_ERR_DISTR_DATA_MISSING, "PMF returns NaN");
      return 0.0;
    }
    return p;
  }
  _morv_warning(distr->name, MORV_ERR_DISTR_DATA_MISSING, "");
  return INFINITY;
}

/* ---- mass function and distribution function ---- */

int morv_distr_discr_set_pmf(MORV_DISTR *distr, MORV_DISCR_FN *pmf) {
  return set_function(distr, pmf, &morv_distr_discr::pmf, "Overwriting of PMF not allowed");
}

int morv_distr_discr_set_cdf(MORV_DISTR *distr, MORV_DISCR_FN *cdf) {
  return set_function(distr, cdf, &morv_distr_discr::cdf, "Overwriting of CDF not allowed");
}

MORV_DISCR_FN *morv_distr_discr_get_pmf(const MORV_DISTR *distr) {
  if (!check_discr(distr)) return nullptr;
  return DISTR.pmf;
}

MORV_DISCR_FN *morv_distr_discr_get_cdf(const MORV_DISTR *distr) {
  if (!check_discr(distr)) return nullptr;
  return DISTR.cdf;
}

double morv_distr_discr_eval_pmf(int k, const MORV_DISTR *distr) {
  return eval_function(k, distr, &morv_distr_discr::pmf);
}

double morv_distr_discr_eval_cdf(int k, const MORV_DISTR *distr) {
  return eval_function(k, distr, &morv_distr_discr::cdf);
}

/* ---- parameters ---- */

int morv_distr_discr_set_pmfparams(MORV_DISTR *distr, const double *params, int n_params) {
  if (!check_discr(distr)) return check_code(distr);
  if (n_params > 0 && params == nullptr) {
    _morv_error(distr->name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (n_params < 0 || n_params > MORV_MAX_PARAMS) {
    _morv_error(nullptr, MORV_ERR_DISTR_NUM_PARAMS, "");
    return MORV_ERR_DISTR_NUM_PARAMS;
  }
  distr->set &= ~MORV_DS_MASK_DERIVED;
  if (DISTR.set_params) return DISTR.set_params(distr, params, n_params);
  DISTR.n_params = n_params;
  for (int i = 0; i < n_params; ++i)
    DISTR.params[i] = params[i];
  return MORV_OK;
}

int morv_distr_discr_get_pmfparams(const MORV_DISTR *distr, const double **params) {
  if (params) *params = nullptr;
  if (!check_discr(distr)) return 0;
  if (params) *params = DISTR.n_params > 0 ? DISTR.params : nullptr;
  return DISTR.n_params;
}

/* ---- domain ---- */

int morv_distr_discr_set_domain(MORV_DISTR *distr, int left, int right) {
  if (!check_discr(distr)) return check_code(distr);
  if (left >= right) {
    _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "domain, left >= right");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  if (DISTR.n_pv > 0) {
    // the vector's length fixes the right end
    const long long end = static_cast<long long>(left) + DISTR.n_pv - 1;
    if (end > kIntMax) {
      _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "length of PV too large, overflow");
      return MORV_ERR_DISTR_SET_FAILED;
    }
    right = static_cast<int>(end);
  }
  DISTR.domain[0] = DISTR.trunc[0] = left;
  DISTR.domain[1] = DISTR.trunc[1] = right;
  distr->set &= ~(MORV_DS_STDDOMAIN | MORV_DS_TRUNCATED | MORV_DS_MASK_DERIVED);
  distr->set |= MORV_DS_DOMAIN;
  return MORV_OK;
}

int morv_distr_discr_get_domain(const MORV_DISTR *distr, int *left, int *right) {
  if (left) *left = kIntMin;
  if (right) *right = kIntMax;
  if (!check_discr(distr)) return check_code(distr);
  if (left) *left = DISTR.domain[0];
  if (right) *right = DISTR.domain[1];
  return MORV_OK;
}

/* ---- mode and sum ---- */

int morv_distr_discr_set_mode(MORV_DISTR *distr, int mode) {
  if (!check_discr(distr)) return check_code(distr);
  DISTR.mode = mode;
  distr->set |= MORV_DS_MODE;
  return MORV_OK;
}

int morv_distr_discr_upd_mode(MORV_DISTR *distr) {
  if (!check_discr(distr)) return check_code(distr);
  if (DISTR.upd_mode == nullptr || DISTR.upd_mode(distr) != MORV_OK) {
    _morv_error(distr->name, MORV_ERR_DISTR_DATA_MISSING, "");
    return MORV_ERR_DISTR_DATA_MISSING;
  }
  distr->set |= MORV_DS_MODE;
  return MORV_OK;
}

int morv_distr_discr_get_mode(MORV_DISTR *distr) {
  if (!check_discr(distr)) return kIntMax;
  if ((distr->set & MORV_DS_MODE) || morv_distr_discr_upd_mode(distr) == MORV_OK) return DISTR.mode;
  _morv_error(distr->name, MORV_ERR_DISTR_GET_FAILED, "mode");
  return kIntMax;
}

int morv_distr_discr_set_pmfsum(MORV_DISTR *distr, double sum) {
  if (!check_discr(distr)) return check_code(distr);
  // a NaN or infinite sum would poison every table built from it
  if (!(sum > 0.0) || std::isinf(sum)) {
    _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "pmf sum <= 0");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  DISTR.sum = sum;
  distr->set |= MORV_DS_PMFSUM;
  return MORV_OK;
}

int morv_distr_discr_upd_pmfsum(MORV_DISTR *distr) {
  if (!check_discr(distr)) return check_code(distr);
  distr->set |= MORV_DS_PMFSUM;
  if (DISTR.upd_pmfsum != nullptr && DISTR.upd_pmfsum(distr) == MORV_OK) return MORV_OK;

  const int left = DISTR.domain[0], right = DISTR.domain[1];
  if (DISTR.cdf != nullptr) {
    const double below = (left == kIntMin) ? DISTR.cdf(left, distr) : DISTR.cdf(left - 1, distr);
    DISTR.sum = DISTR.cdf(right, distr) - below;
    return MORV_OK;
  }
  if (DISTR.pv != nullptr) {
    double sum = 0.0;
    for (int i = 0; i < DISTR.n_pv; ++i)
      sum += DISTR.pv[i];
    DISTR.sum = sum;
    return MORV_OK;
  }
  if (DISTR.pmf != nullptr && span(left, right) >= 1u && span(left, right) <= 1000u) {
    double sum = 0.0;
    for (long long k = left; k <= right; ++k)
      sum += DISTR.pmf(static_cast<int>(k), distr);
    DISTR.sum = sum;
    return MORV_OK;
  }
  distr->set &= ~MORV_DS_PMFSUM;
  _morv_error(distr->name, MORV_ERR_DISTR_DATA_MISSING, "Cannot compute sum");
  return MORV_ERR_DISTR_DATA_MISSING;
}

double morv_distr_discr_get_pmfsum(MORV_DISTR *distr) {
  if (!check_discr(distr)) return INFINITY;
  if ((distr->set & MORV_DS_PMFSUM) || morv_distr_discr_upd_pmfsum(distr) == MORV_OK)
    return DISTR.sum;
  _morv_error(distr->name, MORV_ERR_DISTR_GET_FAILED, "sum");
  return INFINITY;
}

} // extern "C"
