/* DAU: records of the alias-urn method. */
#ifndef MORVEL_DAU_INT_H
#define MORVEL_DAU_INT_H

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* set bits */
#define DAU_SET_URNFACTOR 0x01u

struct morv_dau_par {
  double urn_factor;
};

struct morv_dau_gen {
  int len;      /* length n of the PV */
  int urn_size; /* number of cells m >= n */
  double *qx;   /* cut point of each cell; urn_size entries plus one guard cell; owned, and
                   followed in the same block by jx */
  int *jx;      /* alias of each cell; urn_size entries plus one guard cell; in qx's block */
  double urn_factor;
};

#ifdef __cplusplus
}
#endif

#endif
