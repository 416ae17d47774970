/* HINV (Hermite interpolation inversion): records and internal routines
   shared by the files of the method. */
#ifndef MORVEL_HINV_INT_H
#define MORVEL_HINV_INT_H

#include "methods/x_gen_int.h"
#include "utils/numerics_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* set flags */
#define HINV_FLAG_ORDER 0x1u
#define HINV_FLAG_URES 0x2u
#define HINV_FLAG_CPOINTS 0x4u
#define HINV_FLAG_BOUNDARY 0x8u
#define HINV_FLAG_GUIDEFACTOR 0x10u
#define HINV_FLAG_MAXIVS 0x20u

/* the smallest u-resolution that can be met in double precision */
#define HINV_UERROR_MIN 1.1102230246251565e-15
/* probability that is always left out of a cut tail */
#define HINV_TAILCUT_MIN 4.440892098500626e-16
/* tail cuts that mean "not cut" */
#define HINV_TAILCUT_NONE_LEFT (-1.0)
#define HINV_TAILCUT_NONE_RIGHT 10.0

struct morv_hinv_par {
  int order;
  double u_resolution;
  double guide_factor;
  double boundary[2];
  const double *cpoints; /* the caller's array, not copied */
  int n_cpoints;
  int max_intervals;
};

/* One node per interval boundary while the interpolant is built; a singly
   linked list in increasing x. */
struct morv_hinv_node {
  double coef[6]; /* a0..a5 of the interval that starts here */
  double x;
  double u;  /* normalised CDF at x */
  double f;  /* density at x over (cdf_max - cdf_min) */
  double df; /* derivative of the density at x over (cdf_max - cdf_min) */
  struct morv_hinv_node *next;
};

/* The table holds one row of HINV_ROW(order) doubles per node:
   [u_i, 1/(u_{i+1} - u_i), a0, ..., a_order]. The reciprocal of the u-width
   (0 for an empty interval and for the last row) saves a division per draw;
   the last row's coefficients beyond a0 are 0, so that it evaluates to its
   own x. One more double behind the last row holds +infinity: the row search
   stops there whatever u is. */
#define HINV_ROW(order) ((order) + 3)

struct morv_hinv_gen {
  /* read by every draw */
  const double *table; /* owned; n_nodes rows and the closing +infinity */
  const int *guide;    /* owned; guide_size + 1 row offsets (in doubles) */
  double guide_dsize;  /* guide_size as a double */
  double u_min;        /* sampling range of u */
  double u_range;      /* u_max - u_min */
  double clip[2];      /* the (truncated) domain that variates are clipped into */

  int order;
  int n_nodes;
  int guide_size;
  double guide_factor;
  double u_max;
  double cdf_min, cdf_max; /* CDF at the ends of the full domain */
  double u_resolution;
  double x_left, x_right;           /* computed ends of the table's x-range */
  struct morv_hinv_node *node_list; /* while building only */
  double tail_cut_left, tail_cut_right;
  double boundary[2];
  int max_intervals;
  const double *cpoints; /* set-up only */
  int n_cpoints;
};

#define HINV_GEN(gen) ((struct morv_hinv_gen *)((gen)->method_gen))
#define HINV_PAR(par) ((struct morv_hinv_par *)((par)->method_par))

/* null or foreign generator: reported with its code; else MORV_OK */
int _morv_hinv_check_gen(const MORV_GEN *gen);
/* normalised distribution function (CDF(x) - cdf_min) / (cdf_max - cdf_min) */
double _morv_hinv_ncdf(const MORV_GEN *gen, double x);
/* the interpolant at u in [0, 1] (table present), not clipped */
double _morv_hinv_eval(const MORV_GEN *gen, double u);
/* installs the sampling routine of the generator's order */
void _morv_hinv_choose_sampler(MORV_GEN *gen);

/* A uniform generator that gives the centres of n equal cells of (0, 1) in
   turn (the caller frees it with morv_urng_free): the fixed points at which
   the information texts of the inversion methods measure the methods. */
MORV_URNG *_morv_urng_cells(int n);

MORV_GEN *_morv_hinv_init(MORV_PAR *par);
int _morv_hinv_reinit(MORV_GEN *gen);
MORV_GEN *_morv_hinv_clone(const MORV_GEN *gen);
void _morv_hinv_free(MORV_GEN *gen);
void _morv_hinv_info(MORV_GEN *gen, int help);

#ifdef __cplusplus
}
#endif

#endif
