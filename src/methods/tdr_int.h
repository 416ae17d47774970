/* TDR (transformed density rejection): records and internal routines shared
   by the files of the method. */
#ifndef MORVEL_TDR_INT_H
#define MORVEL_TDR_INT_H

#include <math.h>

#include "methods/x_gen_int.h"
#include "utils/numerics_int.h"

/* square root of the machine epsilon: the tolerance of the geometric tests */
#define MORV_TDR_SQRT_EPSILON 1.4901161193847656e-8

#ifdef __cplusplus
extern "C" {
#endif

/* variant bits */
#define MORV_TDR_VARMASK_T 0x000fu  /* transformation */
#define MORV_TDR_VAR_T_SQRT 0x0001u /* T(f) = -1/sqrt(f) */
#define MORV_TDR_VAR_T_LOG 0x0002u  /* T(f) = log(f) */
#define MORV_TDR_VAR_T_POW 0x0003u  /* general power (refused) */

#define MORV_TDR_VARMASK_VARIANT 0x00f0u
#define MORV_TDR_VARIANT_GW 0x0010u
#define MORV_TDR_VARIANT_PS 0x0020u
#define MORV_TDR_VARIANT_IA 0x0030u

#define MORV_TDR_VARFLAG_VERIFY 0x0100u
#define MORV_TDR_VARFLAG_USECENTER 0x0200u
#define MORV_TDR_VARFLAG_USEMODE 0x0400u
#define MORV_TDR_VARFLAG_PEDANTIC 0x0800u
#define MORV_TDR_VARFLAG_USEDARS 0x1000u

/* set flags */
#define MORV_TDR_SET_CPOINTS 0x001u
#define MORV_TDR_SET_N_CPOINTS 0x002u
#define MORV_TDR_SET_PERCENTILES 0x004u
#define MORV_TDR_SET_N_PERCENTILES 0x008u
#define MORV_TDR_SET_RETRY_NCPOINTS 0x010u
#define MORV_TDR_SET_GUIDEFACTOR 0x020u
#define MORV_TDR_SET_C 0x040u
#define MORV_TDR_SET_MAX_SQHRATIO 0x080u
#define MORV_TDR_SET_MAX_IVS 0x100u
#define MORV_TDR_SET_USE_DARS 0x200u
#define MORV_TDR_SET_DARS_FACTOR 0x400u

struct morv_tdr_par {
  double guide_factor;
  const double *starting_cpoints; /* the caller's array, not copied here */
  int n_starting_cpoints;
  const double *percentiles; /* the caller's array, not copied here */
  int n_percentiles;
  int retry_ncpoints;
  int max_intervals;
  double max_sqhratio;
  double bound_for_adding;
  double c_T;
  double darsfactor;
  int darsrule;
};

/* One record per construction point, in a doubly linked list sorted by x.
   The fields used by the sampling loops come first. */
struct morv_tdr_interval {
  double A_cum; /* cumulated hat area up to and including this interval */
  struct morv_tdr_interval *next;
  double x;           /* construction point */
  double A_hat_right; /* GW: hat area right of ip; PS/IA: right of x */
  /* constants of the inverse of the tangent piece at x:
     T = -1/sqrt(f): Tfx^2 and Tfx*dTfx; T = log f: 1/fx and 1/dTfx (0 when dTfx = 0) */
  double inv_a;
  double inv_b;
  /* immediate acceptance (IA) outside the squeeze: V is shifted by ia_sqA
     (sq*A_hat) and scaled by ia_inv_rest = 1/(1-sq) */
  double ia_sqA;
  double ia_inv_rest;
  double sq;   /* GW: slope of the secant in T-space; PS/IA: squeeze/hat ratio */
  double fx;   /* PDF(x) */
  double Tfx;  /* T(fx); -inf when fx = 0 */
  double dTfx; /* derivative of T(f(x)); +inf when fx = 0 */
  double ip;   /* GW: tangent intersection with the successor; PS/IA: left boundary */
  double fip;  /* PS/IA: PDF(ip) */
  double A_hat;
  double A_squeeze;
  struct morv_tdr_interval *prev;
};

/* PS and IA sample from a compact copy of what they read of each interval:
   one row of one cache line per interval, in list order (the successor of a
   row is the next row), rebuilt with the guide table. */

/* PS, and IA with T = log f: the values of the record, so that PS gives the
   points of the records; IA first maps V to V*ia_inv_sq + A_hat_right */
struct morv_tdr_row_piece {
  double A_hat_right, inv_a, inv_b, dTfx, ia_inv_sq;
};

/* IA with T = -1/sqrt(f): the point of the tangent piece over the squeeze
   part as one ratio in V, (num_a*V + num_b)/(den_a*V + den_b), which saves
   three dependent operations */
struct morv_tdr_row_ratio {
  double num_a, num_b, den_a, den_b;
};

struct morv_tdr_row {
  double A_cum; /* cumulated hat area up to and including the interval */
  double x;     /* construction point */
  /* PS: sq, the squeeze ratio. IA: the point is accepted at once when
     V = U*A_total - A_cum >= ia_lim (-sq*A_hat; +inf without squeeze) */
  union {
    double sq;
    double ia_lim;
  };
  union {
    struct morv_tdr_row_piece piece;
    struct morv_tdr_row_ratio ratio;
  };
};

struct morv_tdr_gen {
  /* read by every draw of PS and IA */
  struct morv_tdr_interval *intervals;
  MORV_GEN *owner; /* the generator whose record this is: IA keeps only this record
                      across its uniform and reaches the generator through it */
  /* the guide table in rows: guide_size + 1 entries, as guide, and the
     cumulated area of each entry's row, so that the first step of the search
     needs no row */
  const struct morv_tdr_row **row_guide;
  double *row_guide_A_cum;
  double guide_dsize; /* guide_size as a double, for the search */
  double A_total;
  double U_min, U_range;             /* PS: U = U_min + u*U_range, U_range = U_max - U_min */
  int full_range;                    /* U_min = 0 and U_range = 1 */
  struct morv_tdr_row *rows;         /* aligned to a cache line inside rows_mem */
  struct morv_tdr_interval **row_iv; /* the record of each row */
  void *rows_mem;                    /* owned */
  int rows_capacity;

  double A_squeeze;
  double c_T;
  double U_max;
  int n_intervals;
  int max_intervals;
  double max_sqhratio;
  double bound_for_adding;
  struct morv_tdr_interval **guide; /* guide_size + 1 entries in use (the last repeats) */
  int guide_size;
  int guide_capacity;
  double guide_factor;
  double center;
  double *starting_cpoints; /* owned */
  int n_starting_cpoints;
  double *percentiles; /* owned */
  int n_percentiles;
  int retry_ncpoints;
  double darsfactor;
  int darsrule;
  int max_intervals_requested;

  /* The hat lives in the coordinates y = (x - loc) / scale of the density's
     center and scale, where it sees the density g(y) = fscale * f(loc + scale*y)
     (of about 1 at the center): far locations, extreme scales and extreme
     heights are brought near 0 and 1 (mapped = 0: loc 0, scale and fscale 1,
     x and y are the same). Every point of the records, the construction
     points, center and mode below are in y, and the areas are those of g
     (an area of f is scale / fscale times as large). */
  double loc, scale, fscale;
  int mapped;
  double ydom[2];   /* the distribution's domain in y */
  double ymode;     /* its mode in y */
  double xtrunc[2]; /* the domain of the variates (truncated), in x */
  /* the variant's sampling routine while the installed one maps its points to
     x and keeps them inside xtrunc (mapped or truncated generators) */
  double (*inner_sample)(MORV_GEN *gen);
};

#define TDR_GEN(gen) ((struct morv_tdr_gen *)((gen)->method_gen))
#define TDR_PAR(par) ((struct morv_tdr_par *)((par)->method_par))

/* result of the interval routines: MORV_OK, MORV_ERR_SILENT (degenerate
   interval), MORV_ERR_INFINITY (unbounded hat) or a hard failure */

/* null or foreign generator: reported, and its code returned; else MORV_OK */
int _morv_tdr_check_gen(const MORV_GEN *gen);

/* checks of the number and values of reinitialisation percentiles, shared
   by the setters and change calls (also of ARS): n may be clamped (with a
   warning), p dropped; MORV_OK or MORV_ERR_PAR_SET_FAILED (warned) */
int _morv_tdr_check_percentiles(const char *id, int *n, const double **p);
/* n percentiles into dst: p, or without p 0.25 and 0.75 for two and
   (i + 1)/(n + 1) otherwise */
void _morv_tdr_fill_percentiles(double *dst, int n, const double *p);

/* set-up (tdr_init) */
MORV_GEN *_morv_tdr_init(MORV_PAR *par);
struct morv_tdr_interval *_morv_tdr_interval_new(MORV_GEN *gen, double x, double fx, int is_mode);
int _morv_tdr_gw_interval_parameter(MORV_GEN *gen, struct morv_tdr_interval *iv);
int _morv_tdr_ps_interval_parameter(MORV_GEN *gen, struct morv_tdr_interval *iv);
int _morv_tdr_make_guide_table(MORV_GEN *gen);
/* the rows of PS and IA and their guide table from the interval list and the
   guide table, and U_range (called by the guide table; again after a change
   of the variant or of U_min and U_max) */
void _morv_tdr_make_rows(MORV_GEN *gen);
double _morv_tdr_interval_area(const MORV_GEN *gen, const struct morv_tdr_interval *iv,
                               double slope, double x);
void _morv_tdr_free_intervals(MORV_GEN *gen);
/* hat CDF at x (used by truncation) */
double _morv_tdr_eval_cdfhat(const MORV_GEN *gen, double x);

/* the coordinates of the hat (loc, scale, ydom, ymode, xtrunc) for the
   distribution; choose: pick loc and scale anew, else keep them */
void _morv_tdr_set_coordinates(MORV_GEN *gen, int choose);

/* sampling and refinement (tdr_sample) */
void _morv_tdr_choose_sampler(MORV_GEN *gen);
int _morv_tdr_gw_improve_hat(MORV_GEN *gen, struct morv_tdr_interval *iv, double x, double fx);
int _morv_tdr_ps_improve_hat(MORV_GEN *gen, struct morv_tdr_interval *iv, double x, double fx);
/* inverse of the hat CDF at U in [0, 1] (not mapped into [U_min, U_max]): the
   point, its interval, the hat and the squeeze there */
double _morv_tdr_gw_hat_point(const MORV_GEN *gen, double U, struct morv_tdr_interval **interval,
                              double *hx, double *sqx);
double _morv_tdr_ps_hat_point(const MORV_GEN *gen, double U, struct morv_tdr_interval **interval,
                              double *hx, double *sqx);
int _morv_tdr_gw_interval_split(MORV_GEN *gen, struct morv_tdr_interval *iv, double x, double fx);
int _morv_tdr_ps_interval_split(MORV_GEN *gen, struct morv_tdr_interval *iv, double x, double fx);

/* DARS (tdr_dars) */
int _morv_tdr_run_dars(MORV_GEN *gen);

/* information text (tdr_info) */
void _morv_tdr_info(MORV_GEN *gen, int help);

/* reinitialisation, clone, destroy (tdr_init) */
int _morv_tdr_reinit(MORV_GEN *gen);
MORV_GEN *_morv_tdr_clone(const MORV_GEN *gen);
void _morv_tdr_free(MORV_GEN *gen);

/* hat value of the tangent at iv at x, with all the special cases */
double _morv_tdr_hat_value(const MORV_GEN *gen, const struct morv_tdr_interval *iv, double x);

#ifdef __cplusplus
}
#endif

/* ---- small inline pieces shared by set-up and sampling ------------------ */

/* x of a point y of the hat, kept inside the domain (a NaN stays NaN) */
static inline double _morv_tdr_to_x(const MORV_GEN *gen, double y) {
  const struct morv_tdr_gen *G = TDR_GEN(gen);
  const double *dom = gen->distr->data.cont.domain;
  const double x = G->loc + G->scale * y;
  return x < dom[0] ? dom[0] : (x > dom[1] ? dom[1] : x);
}

/* y of a point x */
static inline double _morv_tdr_to_y(const MORV_GEN *gen, double x) {
  const struct morv_tdr_gen *G = TDR_GEN(gen);
  return G->mapped ? (x - G->loc) / G->scale : x;
}

/* the density seen by the hat at y */
static inline double _morv_tdr_pdf(const MORV_GEN *gen, double y) {
  const struct morv_tdr_gen *G = TDR_GEN(gen);
  if (!G->mapped) return gen->distr->data.cont.pdf(y, gen->distr);
  return G->fscale * gen->distr->data.cont.pdf(_morv_tdr_to_x(gen, y), gen->distr);
}

/* an area below g as an area below f */
static inline double _morv_tdr_area_in_x(const struct morv_tdr_gen *G, double area) {
  return G->mapped ? area * (G->scale / G->fscale) : area;
}

static inline int _morv_tdr_is_log(const MORV_GEN *gen) {
  return (gen->variant & MORV_TDR_VARMASK_T) == MORV_TDR_VAR_T_LOG;
}

/* Offset from x of the point where the area below the tangent at x, measured
   from x, equals the signed value V (negative to the left), from the constants
   of the inverse (see the interval record and the row) */
static inline double _morv_tdr_invert_sqrt_by(double V, double inv_a, double inv_b) {
  return V * inv_a / (1. - V * inv_b);
}

static inline double _morv_tdr_invert_log_by(double V, double inv_a, double dTfx, double inv_b) {
  const double Vf = V * inv_a; /* V / fx */
  const double z = dTfx * Vf;
  if (fabs(z) > 1.e-6) return log1p(z) * inv_b;
  if (fabs(z) > 1.e-8) return Vf * (1. - z / 2. + z * z / 3.);
  return Vf * (1. - z / 2.);
}

static inline double _morv_tdr_invert_sqrt(const struct morv_tdr_interval *iv, double V) {
  return _morv_tdr_invert_sqrt_by(V, iv->inv_a, iv->inv_b);
}

static inline double _morv_tdr_invert_log(const struct morv_tdr_interval *iv, double V) {
  return _morv_tdr_invert_log_by(V, iv->inv_a, iv->dTfx, iv->inv_b);
}

/* hat value of the tangent at iv, at x (finite, interval record of positive density) */
static inline double _morv_tdr_hat_sqrt(const struct morv_tdr_interval *iv, double x) {
  const double t = iv->Tfx + iv->dTfx * (x - iv->x);
  return 1. / (t * t);
}

static inline double _morv_tdr_hat_log(const struct morv_tdr_interval *iv, double x) {
  return iv->fx * exp(iv->dTfx * (x - iv->x));
}

#endif
