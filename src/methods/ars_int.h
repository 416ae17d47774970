/* ARS (adaptive rejection sampling on the log scale): records and internal
   routines shared by the files of the method. */
#ifndef MORVEL_ARS_INT_H
#define MORVEL_ARS_INT_H

#include "methods/x_gen_int.h"
#include "utils/numerics_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* variant bits */
#define MORV_ARS_VARFLAG_VERIFY 0x100u
#define MORV_ARS_VARFLAG_PEDANTIC 0x800u

/* set flags */
#define MORV_ARS_SET_CPOINTS 0x001u
#define MORV_ARS_SET_N_CPOINTS 0x002u
#define MORV_ARS_SET_PERCENTILES 0x004u
#define MORV_ARS_SET_N_PERCENTILES 0x008u
#define MORV_ARS_SET_RETRY_NCPOINTS 0x010u
#define MORV_ARS_SET_MAX_IVS 0x020u

struct morv_ars_par {
  const double *starting_cpoints; /* the caller's array, not copied here */
  int n_starting_cpoints;
  const double *percentiles; /* the caller's array, not copied here */
  int n_percentiles;
  int retry_ncpoints;
  int max_intervals;
};

/* One record per construction point, in a singly linked list sorted by x; the
   interval of a record runs to its successor's x. The last record closes the
   list and has no interval of its own. */
struct morv_ars_interval {
  double x;
  double logfx;             /* logPDF(x) */
  double dlogfx;            /* dlogPDF(x); +inf when logfx is not finite */
  double sq;                /* slope of the squeeze (secant of logPDF); -inf when undefined */
  double A_cum;             /* scaled cumulated hat area up to and including this interval */
  double logA_hat;          /* log of the hat area of the interval; -inf for the closing record */
  double A_hat_right_fract; /* fraction of the hat area right of the tangent intersection */
  struct morv_ars_interval *next;
  /* derived with the scaled areas, for sampling: the scaled hat area of the
     interval, the part of it right of the intersection, the scaled density
     exp(logfx - logA_max) at x, its reciprocal and that of dlogfx (0 when
     dlogfx is 0) */
  double A_hat;
  double A_hat_right;
  double hx;
  double inv_hx;
  double inv_dlogfx;
};

struct morv_ars_gen {
  double A_total;  /* sum of the scaled interval areas */
  double logA_max; /* largest log hat area of an interval; areas are scaled by exp(-logA_max) */
  struct morv_ars_interval *intervals;
  int n_intervals;
  int max_intervals;
  double *starting_cpoints; /* owned */
  int n_starting_cpoints;
  double *percentiles; /* owned */
  int n_percentiles;
  int retry_ncpoints;
  /* the search of sampling: the cumulated areas and records of the intervals
     in list order (n_search entries), rebuilt with the scaled areas */
  double *search_A_cum;                 /* owned */
  struct morv_ars_interval **search_iv; /* owned */
  int n_search;
  int search_capacity;
};

#define ARS_GEN(gen) ((struct morv_ars_gen *)((gen)->method_gen))
#define ARS_PAR(par) ((struct morv_ars_par *)((par)->method_par))

/* null or foreign generator: reported, and its code returned; else MORV_OK */
int _morv_ars_check_gen(const MORV_GEN *gen);

/* set-up (ars_init) */
MORV_GEN *_morv_ars_init(MORV_PAR *par);
/* a new record for (x, logPDF(x)); null after a report */
struct morv_ars_interval *_morv_ars_interval_new(MORV_GEN *gen, double x, double logfx);
/* hat area and squeeze of the interval of L: MORV_OK, MORV_ERR_SILENT
   (degenerate interval), MORV_ERR_INFINITY (unbounded hat) or
   MORV_ERR_GEN_CONDITION (reported) */
int _morv_ars_interval_parameter(MORV_GEN *gen, struct morv_ars_interval *L);
/* the scaled areas, cumulated areas and the search arrays from the log areas */
void _morv_ars_make_area_table(MORV_GEN *gen);
void _morv_ars_free_intervals(MORV_GEN *gen);
int _morv_ars_reinit(MORV_GEN *gen);
MORV_GEN *_morv_ars_clone(const MORV_GEN *gen);
void _morv_ars_free(MORV_GEN *gen);

/* sampling (ars_sample) */
void _morv_ars_choose_sampler(MORV_GEN *gen);
/* the hat's point for U in [0, A_total): the point, its interval L and the
   record P whose tangent the hat is there */
double _morv_ars_hat_point(const MORV_GEN *gen, double U, struct morv_ars_interval **L,
                           const struct morv_ars_interval **P);

/* information text (ars_info) */
void _morv_ars_info(MORV_GEN *gen, int help);

/* the interval for U in [0, A_total): the first whose cumulated area is not
   below U (by bisection over the search arrays) */
static inline struct morv_ars_interval *_morv_ars_search(const struct morv_ars_gen *G, double U) {
  const double *base = G->search_A_cum;
  int n = G->n_search;
  while (n > 1) {
    const int half = n / 2;
    base = (base[half] < U) ? base + half : base;
    n -= half;
  }
  int i = (int)(base - G->search_A_cum) + (*base < U);
  if (i >= G->n_search) i = G->n_search - 1; /* U rounded up to A_total */
  return G->search_iv[i];
}

#ifdef __cplusplus
}
#endif

#endif
