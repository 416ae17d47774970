/* NROU (naive ratio-of-uniforms): records of the method. */
#ifndef MORVEL_NROU_INT_H
#define MORVEL_NROU_INT_H

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* variant bit */
#define NROU_VARIANT_VERIFY 0x2u

/* set flags */
#define NROU_FLAG_U 0x1u
#define NROU_FLAG_V 0x2u
#define NROU_FLAG_CENTER 0x4u
#define NROU_FLAG_R 0x8u

/* the parameter and the generator record */
struct morv_nrou_rect {
  double umin, umax; /* bounds of the rectangle in u */
  double vmax;       /* upper bound in v */
  double center;
  double r;
};

#define NROU_GEN(gen) ((struct morv_nrou_rect *)((gen)->method_gen))
#define NROU_PAR(par) ((struct morv_nrou_rect *)((par)->method_par))

MORV_GEN *_morv_nrou_init(MORV_PAR *par);

#ifdef __cplusplus
}
#endif

#endif
