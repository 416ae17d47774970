/* TABL (table method with piecewise constant hats): records and internal
   routines shared by the files of the method. */
#ifndef MORVEL_TABL_INT_H
#define MORVEL_TABL_INT_H

#include "methods/x_gen_int.h"
#include "utils/numerics_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* variant bits */
#define MORV_TABL_VARFLAG_IA 0x001u
#define MORV_TABL_VARFLAG_SPLIT_POINT 0x010u
#define MORV_TABL_VARFLAG_SPLIT_MEAN 0x020u
#define MORV_TABL_VARFLAG_SPLIT_ARC 0x040u
#define MORV_TABL_VARMASK_SPLIT 0x0f0u
#define MORV_TABL_VARFLAG_USEEAR 0x100u
#define MORV_TABL_VARFLAG_USEDARS 0x200u
#define MORV_TABL_VARFLAG_PEDANTIC 0x400u
#define MORV_TABL_VARFLAG_VERIFY 0x800u

/* set flags */
#define MORV_TABL_SET_GUIDEFACTOR 0x001u
#define MORV_TABL_SET_SLOPES 0x004u
#define MORV_TABL_SET_AREAFRACTION 0x008u
#define MORV_TABL_SET_MAX_IVS 0x010u
#define MORV_TABL_SET_MAX_SQHRATIO 0x020u
#define MORV_TABL_SET_N_STP 0x040u
#define MORV_TABL_SET_BOUNDARY 0x100u
#define MORV_TABL_SET_USE_EAR 0x200u
#define MORV_TABL_SET_USE_DARS 0x400u
#define MORV_TABL_SET_DARS_FACTOR 0x800u

struct morv_tabl_par {
  const double *slopes; /* the caller's 2 n_slopes numbers, not copied */
  int n_slopes;
  double bleft, bright;
  double max_sqhratio;
  int max_intervals;
  double area_fract;
  double darsfactor;
  double guide_factor;
  const double *cpoints; /* the caller's array, not copied */
  int n_cpoints;
  int n_stp;
};

/* One constant piece of the hat, singly linked in increasing x. The density
   is monotone between xmax (its larger value) and xmin (its smaller one). */
struct morv_tabl_interval {
  double xmax, fmax;
  double xmin, fmin;
  double A_hat;     /* |xmax - xmin| fmax */
  double A_squeeze; /* |xmax - xmin| fmin */
  double A_cum;     /* hat area up to and including this interval */
  struct morv_tabl_interval *next;
};

/* Immediate acceptance reads one row per interval, rebuilt with the guide
   table: for R = A_cum - U A_total the area distance from xmin is
   t = off + sgn R, below the squeeze when t < A_sq, and then X = xmin + k t. */
struct morv_tabl_row {
  double A_cum;
  double sgn, off;
  double A_sq;
  double xmin, k;
  struct morv_tabl_interval *iv;
  double pad_;
};

struct morv_tabl_gen {
  const struct morv_tabl_row **row_guide; /* guide_size + 1 entries */
  struct morv_tabl_row *rows;             /* n_intervals + 1 (a closing row) */
  int rows_capacity;
  double A_total;
  double A_squeeze;
  double bleft, bright;
  struct morv_tabl_interval **guide; /* guide_size + 1 entries in use */
  int guide_size;
  int guide_capacity;
  double guide_factor;
  double U_min, U_max;                  /* range of the hat's distribution function (truncation) */
  struct morv_tabl_interval *intervals; /* owned list */
  int n_intervals;
  int max_intervals; /* current limit */
  double max_sqhratio;
  double darsfactor;
  int max_intervals_requested;
};

#define TABL_GEN(gen) ((struct morv_tabl_gen *)((gen)->method_gen))
#define TABL_PAR(par) ((struct morv_tabl_par *)((par)->method_par))

/* null or foreign generator: reported, and its code returned; else MORV_OK */
int _morv_tabl_check_gen(const MORV_GEN *gen);

/* set-up (tabl_init) */
MORV_GEN *_morv_tabl_init(MORV_PAR *par);
/* splits iv at x (density fx) by the split mode in mode: MORV_OK,
   MORV_ERR_SILENT (a piece of zero density cut off) or a failure code */
int _morv_tabl_split(MORV_GEN *gen, struct morv_tabl_interval *iv, double x, double fx,
                     unsigned mode);
/* cumulated areas and guide table: MORV_OK, or MORV_ERR_GEN_DATA (reported)
   when the sums of the areas cannot be used */
int _morv_tabl_make_guide_table(MORV_GEN *gen);
/* the hat's distribution function */
double _morv_tabl_eval_cdfhat(const MORV_GEN *gen, double x);
MORV_GEN *_morv_tabl_clone(const MORV_GEN *gen);
void _morv_tabl_free(MORV_GEN *gen);

/* sampling (tabl_sample) */
void _morv_tabl_choose_sampler(MORV_GEN *gen);

/* information text (tabl_info) */
void _morv_tabl_info(MORV_GEN *gen, int help);

#ifdef __cplusplus
}
#endif

static inline double _morv_tabl_pdf(const MORV_GEN *gen, double x) {
  return gen->distr->data.cont.pdf(x, gen->distr);
}

#endif
