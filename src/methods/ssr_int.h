/* SSR (simple universal rejection with a three-piece hat): records of the
   method. */
#ifndef MORVEL_SSR_INT_H
#define MORVEL_SSR_INT_H

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* set flags */
#define MORV_SSR_SET_CDFMODE 0x001u
#define MORV_SSR_SET_PDFMODE 0x002u

/* variant bits */
#define MORV_SSR_VARFLAG_VERIFY 0x002u
#define MORV_SSR_VARFLAG_SQUEEZE 0x004u

struct morv_ssr_par {
  double Fmode; /* -1: unknown */
  double fm;    /* density at the mode; -1: not given */
  double um;    /* its square root; -1 */
};

struct morv_ssr_gen {
  double fm, um; /* f(mode) and its square root */
  double vl, vr; /* -F(mode) area/um and vl + area/um */
  double xl, xr; /* vl/um, vr/um: ends of the constant piece, from the mode */
  double al, ar; /* area coordinates where the pieces meet */
  double A;      /* total hat area */
  double A_left; /* hat area left of the domain */
  double A_in;   /* hat area over the domain */
  double Fmode;
};

#define SSR_GEN(gen) ((struct morv_ssr_gen *)((gen)->method_gen))
#define SSR_PAR(par) ((struct morv_ssr_par *)((par)->method_par))

MORV_GEN *_morv_ssr_init(MORV_PAR *par);

#ifdef __cplusplus
}
#endif

#endif
