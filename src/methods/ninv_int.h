/* NINV (numerical inversion): records and internal routines shared by the
   files of the method. */
#ifndef MORVEL_NINV_INT_H
#define MORVEL_NINV_INT_H

#include "methods/x_gen_int.h"
#include "utils/numerics_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* variants */
#define NINV_VARIANT_NEWTON 1u
#define NINV_VARIANT_REGULA 2u

/* set flags */
#define NINV_FLAG_MAXITER 0x1u
#define NINV_FLAG_XRES 0x2u
#define NINV_FLAG_START 0x4u

struct morv_ninv_par {
  int max_iter;
  double x_resolution;
  double start[2]; /* start[0] <= start[1]; equal values: defaults */
  int use_table;
  int table_size;
};

struct morv_ninv_gen {
  int max_iter;
  double x_resolution;
  double *x_table;   /* table_size quantiles, owned; null until a table is built */
  double *cdf_table; /* CDF at each x_table entry, owned */
  int use_table;
  int table_size;
  double u_min, u_max;     /* CDF at the ends of the (truncated) domain */
  double cdf_min, cdf_max; /* CDF at the ends of the full domain */
  double start[2];
  double start_cdf[2];
};

#define NINV_GEN(gen) ((struct morv_ninv_gen *)((gen)->method_gen))
#define NINV_PAR(par) ((struct morv_ninv_par *)((par)->method_par))

/* null or foreign generator: reported with its code; else MORV_OK */
int _morv_ninv_check_gen(const MORV_GEN *gen);

/* the two inverses of u in [u_min, u_max], clipped into the truncated domain */
double _morv_ninv_regula(const MORV_GEN *gen, double u);
double _morv_ninv_newton(const MORV_GEN *gen, double u);
double _morv_ninv_sample_regula(MORV_GEN *gen);
double _morv_ninv_sample_newton(MORV_GEN *gen);
size_t _morv_ninv_sample_array_regula(MORV_GEN *gen, double *x, size_t n);
size_t _morv_ninv_sample_array_newton(MORV_GEN *gen, double *x, size_t n);

/* set-up steps: the ends of the domain, the starting points, the table */
int _morv_ninv_boundary(MORV_GEN *gen);
int _morv_ninv_compute_start(MORV_GEN *gen);
int _morv_ninv_create_table(MORV_GEN *gen);

MORV_GEN *_morv_ninv_init(MORV_PAR *par);
int _morv_ninv_reinit(MORV_GEN *gen);
MORV_GEN *_morv_ninv_clone(const MORV_GEN *gen);
void _morv_ninv_free(MORV_GEN *gen);
void _morv_ninv_info(MORV_GEN *gen, int help);

#ifdef __cplusplus
}
#endif

#endif
