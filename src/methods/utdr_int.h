/* UTDR (universal transformed density rejection, three points): records of
   the method. */
#ifndef MORVEL_UTDR_INT_H
#define MORVEL_UTDR_INT_H

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* variant bit */
#define UTDR_VARIANT_VERIFY 0x001u

/* set flags */
#define UTDR_FLAG_CPFACTOR 0x001u
#define UTDR_FLAG_DELTAFACTOR 0x002u
#define UTDR_FLAG_PDFATMODE 0x004u

struct morv_utdr_par {
  double pdfatmode;   /* -1: not set */
  double t_mode;      /* -1/sqrt(pdfatmode) */
  double cpfactor;    /* distance of the design points, in area/f(mode) */
  double deltafactor; /* relative step of the numerical slope */
};

struct morv_utdr_gen {
  double dom_left, dom_right; /* the domain (a tail of negligible density cut off) */
  double pdfatmode, t_mode;
  double vol_lc;                         /* hat area of left tail and centre */
  double vol_total;                      /* hat area */
  double vol_l;                          /* hat area of the left tail */
  double slope_l, slope_r;               /* tangents in the transformed scale */
  double const_l, const_r;               /* area of each tail up to the centre, uncut */
  double sq_slope_l, sq_slope_r;         /* squeezes */
  double center_l, center_r;             /* ends of the constant piece */
  double design_l, design_r;             /* design points */
  double center_scale;                   /* (center_r - center_l) / area of the centre */
  double shift_r, shift_l;               /* intercept / slope */
  double inv_sq_slope_r, inv_sq_slope_l; /* 1 / slope^2 */
  double cpfactor, deltafactor;
};

#define UTDR_GEN(gen) ((struct morv_utdr_gen *)((gen)->method_gen))
#define UTDR_PAR(par) ((struct morv_utdr_par *)((par)->method_par))

MORV_GEN *_morv_utdr_init(MORV_PAR *par);

#ifdef __cplusplus
}
#endif

#endif
