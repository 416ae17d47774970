/* SROU (simple ratio-of-uniforms): records of the method. */
#ifndef MORVEL_SROU_INT_H
#define MORVEL_SROU_INT_H

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* set flags */
#define MORV_SROU_SET_R 0x001u       /* generalised version, r > 1 */
#define MORV_SROU_SET_CDFMODE 0x002u /* CDF at the mode */
#define MORV_SROU_SET_PDFMODE 0x004u /* density at the mode */

/* variant bits */
#define MORV_SROU_VARFLAG_VERIFY 0x002u
#define MORV_SROU_VARFLAG_SQUEEZE 0x004u
#define MORV_SROU_VARFLAG_MIRROR 0x008u

struct morv_srou_par {
  double r;
  double Fmode; /* -1: unknown */
  double um;    /* bound of the region in v; -1: not given */
};

struct morv_srou_gen {
  double um;     /* sqrt(f(mode)), or f(mode)^(1/(r+1)) in the generalised version */
  double vl, vr; /* bounds of the region in u */
  double xl, xr; /* vl/um, vr/um: bounds of the squeeze */
  double Fmode;  /* CDF at the mode */
  double r;
  double p, a, b; /* coefficients of the bounding curve (generalised) */
  double log_ab;  /* log(a/(a+b)) */
};

#define SROU_GEN(gen) ((struct morv_srou_gen *)((gen)->method_gen))
#define SROU_PAR(par) ((struct morv_srou_par *)((par)->method_par))

MORV_GEN *_morv_srou_init(MORV_PAR *par);

#ifdef __cplusplus
}
#endif

#endif
