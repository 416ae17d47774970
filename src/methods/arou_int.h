/* AROU (automatic ratio-of-uniforms): records and internal routines shared
   by the files of the method. */
#ifndef MORVEL_AROU_INT_H
#define MORVEL_AROU_INT_H

#include "methods/x_gen_int.h"
#include "utils/numerics_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* variant bits */
#define MORV_AROU_VARFLAG_VERIFY 0x01u
#define MORV_AROU_VARFLAG_USECENTER 0x02u
#define MORV_AROU_VARFLAG_PEDANTIC 0x04u
#define MORV_AROU_VARFLAG_USEDARS 0x10u

/* set flags */
#define MORV_AROU_SET_STP 0x002u
#define MORV_AROU_SET_N_STP 0x004u
#define MORV_AROU_SET_GUIDEFACTOR 0x010u
#define MORV_AROU_SET_MAX_SQHRATIO 0x020u
#define MORV_AROU_SET_MAX_SEGMENTS 0x040u
#define MORV_AROU_SET_USE_DARS 0x100u
#define MORV_AROU_SET_DARS_FACTOR 0x200u

struct morv_arou_par {
  double guide_factor;
  double max_sqhratio;
  int n_starting_cpoints;
  const double *starting_cpoints; /* the caller's array, not copied here */
  int max_segments;
  double darsfactor;
};

/* One record per touching point, singly linked in order of increasing
   x = u/v; a segment runs from its touching point to the next record's. The
   last record closes the list: its areas are 0. */
struct morv_arou_segment {
  double A_cum;   /* cumulated area (inner plus outer) up to and including this segment */
  double A_in;    /* squeeze triangle (origin, ltp, rtp) */
  double A_out;   /* outer triangle (ltp, mid, rtp); infinity when unbounded */
  double ltp[2];  /* touching point (u, v) = (x sqrt(f(x)), sqrt(f(x))) */
  double dltp[3]; /* tangent at ltp: dltp[0] u + dltp[1] v = dltp[2] */
  double mid[2];  /* intersection of the tangents at ltp and rtp */
  double *rtp;    /* the next record's ltp */
  double *drtp;   /* the next record's dltp */
  struct morv_arou_segment *next;
};

/* Sampling reads one row per segment (one cache line), rebuilt with the guide
   table: the point of the squeeze triangle for R = A_cum - U A_total in
   [0, A_in) lies on the ray through (R du + aru)/(R dv + arv), with
   (du, dv) = ltp - rtp and (aru, arv) = A_in rtp. */
struct morv_arou_row {
  double A_cum;
  double A_in;
  double du, dv;
  double aru, arv;
  double pad_[2];
};

struct morv_arou_gen {
  /* read by every draw */
  const struct morv_arou_row **row_guide; /* guide_size + 1 entries */
  double *row_guide_A_cum;                /* A_cum of each entry's row */
  double guide_dsize;
  double A_total; /* area of the hat region */
  MORV_GEN *owner;
  struct morv_arou_row *rows;         /* aligned to a cache line inside rows_mem */
  struct morv_arou_segment **row_seg; /* the record of each row */
  void *rows_mem;                     /* owned */
  int rows_capacity;

  double A_squeeze; /* area of the squeeze */
  double max_sqhratio;
  struct morv_arou_segment **guide; /* guide_size + 1 entries in use */
  int guide_size;
  int guide_capacity;
  double guide_factor;
  double center;
  struct morv_arou_segment *segments; /* owned list */
  int n_segments;
  int max_segments; /* current limit; lowered to n_segments once the target is reached */
  double darsfactor;
  int max_segments_requested;
};

#define AROU_GEN(gen) ((struct morv_arou_gen *)((gen)->method_gen))
#define AROU_PAR(par) ((struct morv_arou_par *)((par)->method_par))

/* null or foreign generator: reported, and its code returned; else MORV_OK */
int _morv_arou_check_gen(const MORV_GEN *gen);

/* set-up (arou_init) */
MORV_GEN *_morv_arou_init(MORV_PAR *par);
/* segment parameters of seg: MORV_OK, MORV_ERR_SILENT (degenerate) or
   MORV_ERR_INFINITY (unbounded outer triangle) */
int _morv_arou_segment_parameter(MORV_GEN *gen, struct morv_arou_segment *seg);
/* splits seg at x with density fx: MORV_OK, MORV_ERR_SILENT (not split, the
   envelope unchanged) or a failure code; *changed tells whether the envelope
   changed */
int _morv_arou_segment_split(MORV_GEN *gen, struct morv_arou_segment *seg, double x, double fx,
                             int *changed);
void _morv_arou_make_guide_table(MORV_GEN *gen);
int _morv_arou_run_dars(MORV_GEN *gen);
MORV_GEN *_morv_arou_clone(const MORV_GEN *gen);
void _morv_arou_free(MORV_GEN *gen);

/* sampling (arou_sample) */
void _morv_arou_choose_sampler(MORV_GEN *gen);

/* information text (arou_info) */
void _morv_arou_info(MORV_GEN *gen, int help);

#ifdef __cplusplus
}
#endif

static inline double _morv_arou_pdf(const MORV_GEN *gen, double x) {
  return gen->distr->data.cont.pdf(x, gen->distr);
}

#endif
